// Sprite sheets and frames: frames drawn from the right part of the image (rotated ones too), the
// image found beside its sheet, frame swaps, and the caches' clean-up of unused entries.
#include "engine/render/frame_animation.h"
#include "engine/render/sprite.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

std::string sheetText(const std::string& frames, const std::string& image) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>frames</key><dict>)" +
           frames + R"(</dict><key>metadata</key><dict><key>format</key><integer>2</integer>
<key>textureFileName</key><string>)" +
           image + "</string></dict></dict></plist>";
}

std::string frameEntry(const std::string& name, const std::string& rect, bool rotated) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>{0,0}</string><key>rotated</key><" + (rotated ? "true" : "false") +
           "/></dict>";
}

class SpriteSheetTest : public RenderFixture {
protected:
    // A 64 × 32 sheet: "r.png" is the red left half; "gb.png" is a 20 × 10 frame, green on its left and
    // blue on its right, stored turned clockwise at (40, 0) as a 10 × 20 area: green on top, blue below.
    void writeSheet(const std::string& folder) {
        writePng(folder + "sheet.png", 64, 32,
                 {{0, 0, 32, 32, kRed}, {40, 0, 10, 10, kGreen}, {40, 10, 10, 10, kBlue}});
        writeFile(folder + "sheet.plist",
                  sheetText(frameEntry("r.png", "{{0,0},{32,32}}", false) + frameEntry("gb.png", "{{40,0},{20,10}}", true),
                            "sheet.png"));
    }
};

TEST_F(SpriteSheetTest, FramesShowTheirPartOfTheSheetAndRotatedFramesStandUpright) {
    writeSheet("coins/coins/");  // the image is named relative to its sheet
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("coins/coins/sheet.plist"));
    auto red = Sprite::createWithSpriteFrameName("r.png");
    auto rotated = Sprite::createWithSpriteFrameName("gb.png");
    EXPECT_EQ(red->getContentSize(), Size(32, 32));
    EXPECT_EQ(rotated->getContentSize(), Size(20, 10));
    red->setAnchorPoint({0.0f, 0.0f});
    rotated->setAnchorPoint({0.0f, 0.0f});
    red->setPosition(100, 100);
    rotated->setPosition(300, 100);
    m_scene->addChild(red);
    m_scene->addChild(rotated);
    render();
    EXPECT_TRUE(near(at(110, 110), kRed));
    EXPECT_TRUE(near(at(135, 110), kBlack));  // the frame stops at its edge
    EXPECT_TRUE(near(at(304, 105), kGreen));
    EXPECT_TRUE(near(at(315, 105), kBlue));
    EXPECT_TRUE(near(at(310, 112), kBlack));
}

TEST_F(SpriteSheetTest, SetSpriteFrameSwapsTheImage) {
    writeSheet("");
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheet.plist"));
    auto s = Sprite::createWithSpriteFrameName("r.png");
    SpriteFrame* gb = SpriteFrameCache::getInstance().getSpriteFrameByName("gb.png");
    s->setSpriteFrame(gb);
    EXPECT_TRUE(s->isFrameDisplayed(gb));
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
    s->setAnchorPoint({0.0f, 0.0f});
    s->setPosition(100, 100);
    m_scene->addChild(s);
    render();
    EXPECT_TRUE(near(at(104, 105), kGreen));
}

TEST_F(SpriteSheetTest, UnusedFramesAndTexturesAreDropped) {
    writeSheet("");
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    TextureCache& textures = TextureCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheet.plist"));
    auto kept = Sprite::createWithSpriteFrameName("r.png");
    frames.removeUnusedSpriteFrames();
    EXPECT_NE(frames.getSpriteFrameByName("r.png"), nullptr);
    EXPECT_EQ(frames.getSpriteFrameByName("gb.png"), nullptr);
    textures.removeUnusedTextures();
    EXPECT_EQ(textures.size(), 1u);  // the kept frame holds the sheet's image
    kept = nullptr;
    frames.removeUnusedSpriteFrames();
    textures.removeUnusedTextures();
    EXPECT_EQ(frames.size(), 0u);
    EXPECT_EQ(textures.size(), 0u);
    // Loading the sheet again brings every frame back.
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheet.plist"));
    EXPECT_NE(frames.getSpriteFrameByName("gb.png"), nullptr);
}

TEST_F(SpriteSheetTest, TextureRectAndChangeTexture) {
    writePng("quad.png", 40, 40, {{0, 0, 20, 40, kRed}, {20, 0, 20, 40, kGreen}});
    writeSolidPng("blue.png", 30, 30, kBlue);
    auto s = Sprite::create("quad.png", Rect{20, 0, 20, 40});
    EXPECT_EQ(s->getContentSize(), Size(20, 40));
    s->setAnchorPoint({0.0f, 0.0f});
    s->setPosition(100, 100);
    auto changed = Sprite::create("quad.png");
    EXPECT_TRUE(changed->setTexture("blue.png"));
    EXPECT_EQ(changed->getContentSize(), Size(30, 30));
    changed->setAnchorPoint({0.0f, 0.0f});
    changed->setPosition(300, 100);
    m_scene->addChild(s);
    m_scene->addChild(changed);
    render();
    EXPECT_TRUE(near(at(105, 120), kGreen));
    EXPECT_TRUE(near(at(125, 120), kBlack));
    EXPECT_TRUE(near(at(310, 110), kBlue));
}

}  // namespace
}  // namespace engine::testing


namespace engine::testing {
namespace {

TEST_F(SpriteSheetTest, AFrameAnimationShowsEachFrameAndKeepsItsFramesAlive) {
    writeSheet("");
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("sheet.plist"));
    RefPtr<Animate> spin = createFrameAnimation({"r.png", "missing.png", "gb.png"}, 0.05f);
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->getFrameCount(), 2u);
    auto s = Sprite::createWithSpriteFrameName("r.png");
    m_scene->addChild(s);
    s->runAction(spin);
    frames.removeUnusedSpriteFrames();  // the running animation holds both frames
    Director::getInstance().mainLoop(0.06f);
    EXPECT_TRUE(s->isFrameDisplayed(frames.getSpriteFrameByName("gb.png")));
}

}  // namespace
}  // namespace engine::testing
