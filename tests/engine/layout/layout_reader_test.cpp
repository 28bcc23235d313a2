// LayoutReader: members load as written (defaults by type, nested references in place), every call
// gives a fresh tree, and broken or hostile files give one log line and an empty node.
#include "engine/layout/layout_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/render/label.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scroll_view.h"
#include "layout_fixture.h"

namespace engine {
namespace {

// The game's own font comes from the assets folder.
class LayoutReaderTest : public LayoutFixture {
protected:
    std::vector<std::string> searchPaths() const override {
        return {dataDir(), std::string(SLS_SOURCE_DIR) + "/assets/misc"};
    }
};

std::string typeOf(const Node* node) { return node ? node->getTypeName() : "(none)"; }

TEST_F(LayoutReaderTest, LoadsMembersDefaultsAndReferencesAsWritten) {
    RefPtr<Node> root = LayoutReader::createNode("props.csb");
    EXPECT_TRUE(m_lines.empty());
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getContentSize(), Size(960, 640));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));  // plain nodes default to the corner
    ASSERT_EQ(root->getChildrenCount(), 9u);

    Node* plate = root->getChildByName("plate");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->getTag(), 7);
    EXPECT_EQ(plate->getActionTag(), 31);
    EXPECT_EQ(plate->getPosition(), Vec2(100, 200));
    EXPECT_EQ(plate->getAnchorPoint(), Vec2(0.25f, 0.75f));
    EXPECT_EQ(plate->getContentSize(), Size(40, 30));
    EXPECT_FLOAT_EQ(plate->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(plate->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(plate->getRotation(), 45.0f);
    EXPECT_EQ(plate->getOpacity(), 128);
    EXPECT_EQ(plate->getColor(), (Color3B{10, 20, 30}));
    EXPECT_FALSE(plate->isVisible());
    EXPECT_EQ(plate->getLocalZOrder(), 3);
    EXPECT_FLOAT_EQ(plate->getGlobalZOrder(), 1.5f);
    EXPECT_FALSE(plate->isCascadeOpacityEnabled());
    auto* plateSprite = dynamic_cast<Sprite*>(plate);
    ASSERT_NE(plateSprite, nullptr);
    ASSERT_NE(plateSprite->getTexture(), nullptr);
    EXPECT_EQ(plateSprite->getTexture()->getContentSize(), Size(8, 6));
    EXPECT_TRUE(plateSprite->isFlippedX());
    EXPECT_FALSE(plateSprite->isFlippedY());

    Node* defaults = root->getChildByName("defaults");
    EXPECT_EQ(defaults->getTag(), Node::kInvalidTag);
    EXPECT_EQ(defaults->getActionTag(), 0);
    EXPECT_EQ(defaults->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(defaults->getContentSize(), Size(4, 4));  // the image's
    EXPECT_EQ(defaults->getScaleX(), 1.0f);
    EXPECT_EQ(defaults->getOpacity(), 255);
    EXPECT_EQ(defaults->getColor(), Color3B::white());
    EXPECT_TRUE(defaults->isVisible());
    EXPECT_TRUE(defaults->isCascadeOpacityEnabled());

    EXPECT_EQ(typeOf(plate), "Sprite");
    EXPECT_EQ(typeOf(root), "Node");

    auto* title = dynamic_cast<Label*>(root->getChildByName("title"));
    ASSERT_NE(title, nullptr) << typeOf(root->getChildByName("title"));
    EXPECT_EQ(title->getString(), "Hello");
    EXPECT_FLOAT_EQ(title->getFontSize(), 24.0f);
    EXPECT_EQ(title->getHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_GT(title->getContentSize().width, 0.0f);  // the font was found and the text rendered

    auto* play = dynamic_cast<Button*>(root->getChildByName("play"));
    ASSERT_NE(play, nullptr) << typeOf(root->getChildByName("play"));
    EXPECT_EQ(play->getContentSize(), Size(4, 4));  // the normal image's
    ASSERT_NE(play->getPressedImage(), nullptr);
    EXPECT_EQ(play->getPressedImage()->getContentSize(), Size(3, 3));
    EXPECT_EQ(play->getDisabledImage(), nullptr);  // the normal image stands in

    auto* strip = dynamic_cast<ScrollView*>(root->getChildByName("strip"));
    ASSERT_NE(strip, nullptr) << typeOf(root->getChildByName("strip"));
    EXPECT_EQ(strip->getContentSize(), Size(800, 200));
    EXPECT_EQ(strip->getInnerContainerSize(), Size(2400, 200));
    // The children live in the inner container, so they scroll with it.
    Node* tile = strip->getInnerContainer()->getChildByName("tile");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(typeOf(tile), "Sprite");
    EXPECT_EQ(strip->getInnerContainer()->getChildByTag(90)->getName(), "end");
    EXPECT_EQ(static_cast<Node*>(strip)->getChildrenCount(), 1u);

    // Emitters: one loaded stopped, one emitting once it runs in the scene.
    auto* sparks = dynamic_cast<ParticleSystem*>(root->getChildByName("sparks"));
    auto* fountain = dynamic_cast<ParticleSystem*>(root->getChildByName("fountain"));
    ASSERT_NE(sparks, nullptr) << typeOf(root->getChildByName("sparks"));
    ASSERT_NE(fountain, nullptr);
    EXPECT_FALSE(sparks->isActive());
    EXPECT_TRUE(fountain->isActive());
    m_scene->addChild(root.get());
    frames(10);
    EXPECT_EQ(sparks->getParticleCount(), 0u);
    EXPECT_GT(fountain->getParticleCount(), 0u);
    EXPECT_TRUE(m_lines.empty()) << m_lines.front();

    // A type this build does not know loads as a plain node.
    Node* future = root->getChildByName("future");
    ASSERT_NE(future, nullptr);
    EXPECT_EQ(typeOf(future), "Node");

    // The reference: the wrapper takes the referencing node's members, the file's root is its child.
    Node* girl = root->getChildByTag(56);
    ASSERT_NE(girl, nullptr);
    EXPECT_EQ(girl->getName(), "girl1");
    EXPECT_EQ(girl->getPosition(), Vec2(300, 40));
    EXPECT_EQ(girl->getLocalZOrder(), -1);
    ASSERT_EQ(girl->getChildrenCount(), 1u);
    Node* body = girl->getChildByTag(212);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getName(), "body");
    Node* eyes = body->getChildByTag(49);
    ASSERT_NE(eyes, nullptr);
    EXPECT_EQ(eyes->getPosition(), Vec2(5, 6));
}

// A missing font, particle file or image leaves a node of the right type in place, logged.
TEST_F(LayoutReaderTest, FailedSubLoadsLeaveEmptyNodesOfTheirType) {
    RefPtr<Node> root = LayoutReader::createNode("fallbacks.csb");
    ASSERT_EQ(root->getChildrenCount(), 4u);
    auto* title = dynamic_cast<Label*>(root->getChildByName("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Hi");
    EXPECT_EQ(title->getContentSize(), Size(200, 40));  // the box holds even without the font
    auto* sparks = dynamic_cast<ParticleSystem*>(root->getChildByName("sparks"));
    ASSERT_NE(sparks, nullptr);
    EXPECT_FALSE(sparks->isActive());
    EXPECT_NE(dynamic_cast<Button*>(root->getChildByName("play")), nullptr);
    auto* strip = dynamic_cast<ScrollView*>(root->getChildByName("strip"));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getInnerContainerSize(), Size(300, 100));  // never smaller than the view

    const std::string log = [&] {
        std::string all;
        for (const auto& line : m_lines) all += line + "\n";
        return all;
    }();
    EXPECT_NE(log.find("fonts/none.ttf"), std::string::npos) << log;
    EXPECT_NE(log.find("particles/none.plist"), std::string::npos) << log;
    EXPECT_NE(log.find("none.png"), std::string::npos) << log;

    m_scene->addChild(root.get());
    frames(3);  // drawing and stepping the empty nodes is harmless
}

TEST_F(LayoutReaderTest, EveryCallGivesAFreshTree) {
    RefPtr<Node> a = LayoutReader::createNode("props.csb");
    RefPtr<Node> b = LayoutReader::createNode("props.csb");
    ASSERT_NE(a.get(), b.get());
    a->getChildByName("plate")->setPosition(1, 1);
    EXPECT_EQ(b->getChildByName("plate")->getPosition(), Vec2(100, 200));
    EXPECT_NE(a->getChildByTag(56)->getChildByTag(212), b->getChildByTag(56)->getChildByTag(212));
}

TEST_F(LayoutReaderTest, NestingOfExactlyThirtyTwoLevelsLoads) {
    RefPtr<Node> node = LayoutReader::createNode("deep_32.csb");
    EXPECT_TRUE(m_lines.empty());
    int levels = 1;
    for (Node* n = node.get(); n->getChildrenCount() == 1; n = n->getChildren()[0].get()) ++levels;
    EXPECT_EQ(levels, 32);
}

// ---- broken and hostile files

struct BadFileCase {
    const char* file;
    const char* problem;  // part of the log line
};

class BadLayoutFileTest : public LayoutFixture, public ::testing::WithParamInterface<BadFileCase> {
protected:
    static std::string generatedDir() {
        // One folder per process: test runners may run the cases of this suite side by side.
        return (std::filesystem::temp_directory_path() / ("sls_layout_reader_test_" + std::to_string(::getpid())))
            .string();
    }
    // Files too large to keep in the repository are written once for the suite.
    static void SetUpTestSuite() {
        std::filesystem::create_directories(generatedDir());
        const std::string head = R"({"format": "sls-layout", "version": 1, "root": {"type": "node", "children": [)";
        {
            std::ofstream big(generatedDir() + "/big.csb");
            big << head << "]}}" << std::string(4 * 1024 * 1024, ' ');
        }
        {
            std::ofstream crowd(generatedDir() + "/crowd.csb");
            crowd << head;
            for (int i = 0; i < 20000; ++i) crowd << (i ? "," : "") << R"({"type":"node"})";
            crowd << "]}}";
        }
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(generatedDir()); }
    std::vector<std::string> searchPaths() const override { return {dataDir(), generatedDir()}; }
};

TEST_P(BadLayoutFileTest, LogsOneLineAndGivesAnEmptyNodeAndTimeline) {
    const BadFileCase& c = GetParam();
    RefPtr<Node> node = LayoutReader::createNode(c.file);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_EQ(node->getName(), "");
    ASSERT_EQ(m_lines.size(), 1u);
    EXPECT_NE(m_lines[0].find(c.file), std::string::npos) << m_lines[0];
    EXPECT_NE(m_lines[0].find(c.problem), std::string::npos) << m_lines[0];

    RefPtr<Timeline> timeline = LayoutReader::createTimeline(c.file);
    ASSERT_TRUE(timeline);
    EXPECT_TRUE(timeline->isEmpty());
    EXPECT_EQ(m_lines.size(), 2u);
    // Running and playing an empty timeline is harmless.
    m_scene->addChild(node.get());
    node->runAction(timeline.get());
    EXPECT_FALSE(timeline->play("idle", true));
    frames(2);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadLayoutFileTest,
    ::testing::Values(BadFileCase{"wrong_type.csb", "root.children[0].pos: expected [x, y]"},
                      BadFileCase{"bad_format.csb", "format"}, BadFileCase{"bad_version.csb", "version"},
                      BadFileCase{"not_json.csb", "not valid JSON"},
                      BadFileCase{"unsorted_keys.csb", "not sorted by frame"},
                      BadFileCase{"deep.csb", "deeper than 32"},
                      BadFileCase{"deep_ref.csb", "deep_ref_inner.csb: nesting deeper than 32"},
                      BadFileCase{"cycle_a.csb", "reference cycle"},
                      BadFileCase{"missing_ref.csb", "nowhere.csb: file not found"},
                      BadFileCase{"absent.csb", "file not found"}, BadFileCase{"big.csb", "too large"},
                      BadFileCase{"crowd.csb", "more than 20000 nodes"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace engine
