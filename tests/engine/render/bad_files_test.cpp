// Bad files: each gives exactly one log line and an empty or fallback node, and the frame still draws.
#include <functional>

#include "engine/render/label.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

struct BadFileCase {
    const char* name;
    std::function<void(RenderFixture&)> prepare;  // writes the bad file
    std::function<RefPtr<Node>()> make;           // the node made from it
};

class BadFilesTest : public RenderFixture, public ::testing::WithParamInterface<BadFileCase> {
};

std::string pngHeaderClaiming(uint32_t w, uint32_t h) {
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(char((v >> shift) & 0xffu));
    return b + std::string("\x08\x06\0\0\0", 5);
}

TEST_P(BadFilesTest, OneLogLineAndAFallbackNode) {
    GetParam().prepare(*this);
    std::vector<std::string> lines;
    Log::setObserver([&](const LogRecord& r) { lines.push_back(r.text); });
    RefPtr<Node> node = GetParam().make();
    Log::setObserver(nullptr);
    ASSERT_TRUE(node);
    EXPECT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines[0]);
    EXPECT_EQ(node->getContentSize(), Size());
    if (auto* sprite = dynamic_cast<Sprite*>(node.get())) {
        EXPECT_EQ(sprite->getTexture(), nullptr);
    }
    if (auto* particles = dynamic_cast<ParticleSystem*>(node.get())) {
        EXPECT_FALSE(particles->isActive());
        particles->resetSystem();
        EXPECT_FALSE(particles->isActive());
    }
    m_scene->addChild(node);
    for (int i = 0; i < 3; ++i) Director::getInstance().mainLoop(1.0f / 60.0f);
    render();
    EXPECT_TRUE(near(at(5, 5), kBlack));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFilesTest,
    ::testing::Values(
        BadFileCase{"MissingImage", [](RenderFixture&) {}, [] { return RefPtr<Node>(Sprite::create("none.png")); }},
        BadFileCase{"TruncatedPng",
                    [](RenderFixture&) {
                        std::string bytes = pngHeaderClaiming(16, 16);
                        std::ofstream(FileUtils::getInstance().getWritablePath() + "cut.png", std::ios::binary) << bytes;
                    },
                    [] { return RefPtr<Node>(Sprite::create("cut.png")); }},
        BadFileCase{"HugePng",
                    [](RenderFixture&) {
                        std::ofstream(FileUtils::getInstance().getWritablePath() + "huge.png", std::ios::binary)
                            << pngHeaderClaiming(100000, 4);
                    },
                    [] { return RefPtr<Node>(Sprite::create("huge.png")); }},
        BadFileCase{"SheetThatIsNotAPlist",
                    [](RenderFixture&) {
                        std::ofstream(FileUtils::getInstance().getWritablePath() + "sheet.plist") << "{ not: xml";
                    },
                    [] {
                        SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheet.plist");
                        return RefPtr<Node>(Sprite::create());
                    }},
        BadFileCase{"MissingFrame", [](RenderFixture&) {},
                    [] { return RefPtr<Node>(Sprite::createWithSpriteFrameName("c9.png")); }},
        BadFileCase{"ParticleFileThatIsNotAPlist",
                    [](RenderFixture&) {
                        std::ofstream(FileUtils::getInstance().getWritablePath() + "p.plist")
                            << "<plist><array><string>x</string></array></plist>";
                    },
                    [] { return RefPtr<Node>(ParticleSystem::create("p.plist")); }},
        BadFileCase{"MissingFont", [](RenderFixture&) {},
                    [] { return RefPtr<Node>(Label::createWithTTF("20", "fonts/none.ttf", 18.0f)); }}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::testing
