// The dress-up activity played headless over its real layout and items: each category's item
// lands on its placeholder on the first girl, her own dress comes off with the first dress for
// good, the completion runs once, on the item that sets the last of the five marks, in any
// order; the camera waits for the first item, and a photo keeps the grid closed.
#include <gtest/gtest.h>

#include <algorithm>

#include "activities/game_play_scene_dressup.h"
#include "bridge/recording_transport.h"
#include "engine/director/director.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/services/services.h"
#include "engine/widgets/menu_item_image.h"
#include "test_support/activity_fixture.h"

namespace {

using testing_support::ActivityFixture;
using testing_support::PlaySession;

class DressupTest : public ActivityFixture<GamePlaySceneDressup> {
protected:
    // Started, with the category column slid in.
    DressupTest() : ActivityFixture({.folder = "dressup", .started = true, .settle = 1.0f}) {}
    const activities::ItemGrid& grid() const { return m_screen->getGrid(); }
    void tapCategory(int c) { s().tap(onScreen(grid().getButton(c))); }
    // Opens category c, pages to item n and taps it.
    void pick(int c, int n) {
        tapCategory(c);
        if (grid().getCurrentPage() != n / activities::ItemGrid::kCells) s().tap(onScreen(grid().getUp()));
        s().tap(onScreen(grid().getThumbnail(c, n)));
        s().step();
    }
    std::string worn(int c) const {
        engine::Sprite* placeholder = m_screen->getPlaceholder(c);
        return placeholder->isVisible() ? placeholder->getTexture()->getPath() : "";
    }
};

TEST_F(DressupTest, EveryItemSitsOnItsPlaceholderAndTheOwnDressComesOffForGood) {
    EXPECT_EQ(s().framesOf("dress-up/s-start.mp3").size(), 1u);
    EXPECT_NE(m_screen->getEyes(0), nullptr);
    EXPECT_NE(m_screen->getEyes(1), nullptr);
    ASSERT_NE(m_screen->getDefaultDress(), nullptr);
    EXPECT_TRUE(m_screen->getDefaultDress()->isVisible());
    EXPECT_FALSE(m_screen->getCameraButton()->isVisible());

    // A tap on the empty stage and a category without an item change nothing on her.
    s().tap({480, 600});
    tapCategory(3);
    EXPECT_TRUE(grid().getGrid()->isVisible());
    EXPECT_FALSE(m_screen->getCameraButton()->isVisible());

    pick(3, 4);  // glasses first: the dress stays on
    EXPECT_TRUE(worn(3).ends_with("sceneDressup/3-glasses/4.png")) << worn(3);
    EXPECT_TRUE(m_screen->getDefaultDress()->isVisible());
    EXPECT_TRUE(m_screen->getCameraButton()->isVisible());
    EXPECT_FALSE(grid().getGrid()->isVisible()) << "the grid closes on an item";
    EXPECT_EQ(s().framesOf("dress-up/e", true).size(), 1u);

    pick(0, 1);
    EXPECT_TRUE(worn(0).ends_with("sceneDressup/0-dress/1.png")) << worn(0);
    EXPECT_FALSE(m_screen->getDefaultDress()->isVisible());
    pick(0, 5);  // another dress replaces it on the same placeholder; hers stays off
    EXPECT_TRUE(worn(0).ends_with("sceneDressup/0-dress/5.png")) << worn(0);
    EXPECT_FALSE(m_screen->getDefaultDress()->isVisible());
    EXPECT_TRUE(worn(1).empty() && worn(2).empty() && worn(4).empty());

    // Every placeholder shares the first girl's scale, so the items fit her.
    for (int c = 0; c < GamePlaySceneDressup::kCategoryCount; ++c)
        EXPECT_FLOAT_EQ(m_screen->getPlaceholder(c)->getScale(), m_screen->getGirl(0)->getScale()) << c;
}

// The categories in the order a child uses them; the last new one completes the activity.
class DressupOrderTest : public DressupTest, public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(DressupOrderTest, CompletionRunsOnceOnTheFifthCategoryAndDressingGoesOn) {
    const std::vector<int>& order = GetParam();
    std::vector<int> used;
    uint64_t fifth = 0;  // the frame of the tap that completed the fifth category
    for (size_t k = 0; k < order.size(); ++k) {
        const int c = order[k];
        const uint64_t tapped = PlaySession::frame();
        pick(c, static_cast<int>(k % 6));
        if (std::find(used.begin(), used.end(), c) == used.end()) used.push_back(c);
        const auto congrats = s().framesOf("congrats.mp3");
        if (used.size() < 5) {
            EXPECT_TRUE(congrats.empty()) << "after category " << c;
            EXPECT_FALSE(m_screen->isCompleted());
        } else if (fifth == 0) {
            fifth = tapped;
        }
    }
    // Congrats waits for the girl's reaction to end (one voice at a time).
    s().advance(2.0f);
    const auto congrats = s().framesOf("congrats.mp3");
    ASSERT_EQ(congrats.size(), 1u);
    EXPECT_GE(congrats[0], fifth);
    ASSERT_TRUE(m_screen->isCompleted());
    EXPECT_TRUE(m_screen->isTouchEnabled());
    s().advance(3.0f);
    EXPECT_EQ(engine::Services::settings().getInt("totalCoins", 0), 30);

    // On she dresses; no second celebration.
    pick(order.front(), 2);
    pick(4, 3);
    s().advance(3.0f);
    EXPECT_EQ(s().framesOf("congrats.mp3").size(), 1u);
    EXPECT_EQ(engine::Services::settings().getInt("totalCoins", 0), 30);
    EXPECT_TRUE(worn(4).ends_with("sceneDressup/4-cap/3.png")) << worn(4);
}

INSTANTIATE_TEST_SUITE_P(Orders, DressupOrderTest,
                         ::testing::Values(std::vector<int>{0, 1, 2, 3, 4}, std::vector<int>{4, 3, 2, 1, 0},
                                           std::vector<int>{2, 2, 0, 4, 0, 1, 1, 3}),
                         [](const auto& info) {
                             std::string name = "Order";
                             for (int category : info.param) name += std::to_string(category);
                             return name;
                         });

TEST_F(DressupTest, APhotoKeepsTheGridClosedAndBringsTheColumnBack) {
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::createHeadless(960, 640);
    ASSERT_TRUE(renderer);
    renderer->attach(engine::Director::getInstance());
    engine::MenuItemImage* camera = m_screen->getCameraButton();
    m_screen->eventHandler(camera);  // still hidden: nothing
    EXPECT_TRUE(s().framesOf("sounds/camera.mp3").empty());

    pick(1, 0);
    tapCategory(2);  // the grid is open when the picture is taken
    ASSERT_TRUE(grid().getGrid()->isVisible());
    m_screen->eventHandler(camera);
    EXPECT_EQ(s().framesOf("sounds/camera.mp3").size(), 1u);
    EXPECT_FALSE(grid().getButtons()->isVisible());
    s().step(1 + engine::Renderer::kCaptureReportFrames);  // drawn, then reported
    EXPECT_TRUE(grid().getButtons()->isVisible());
    EXPECT_FALSE(grid().getGrid()->isVisible());
    const auto sent = s().harness().sentMessageNames();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "savePhoto"), 1);
    s().advance(2.0f);
    EXPECT_TRUE(camera->isEnabled());
    // Where the grid stood, a tap dresses nobody until a category opens it again.
    s().tap(onScreen(grid().getThumbnail(2, 0)));
    EXPECT_TRUE(worn(2).empty());
    pick(2, 0);
    EXPECT_FALSE(worn(2).empty());
    renderer->detach();
}

}  // namespace
