// The activity selection played headless against a small layout fixture: the strip's glide, the
// picks on touch began, the tick and the wiggle, and where home and next lead.
#include <gtest/gtest.h>

#include "test_support/play_session.h"
#include "engine/director/director.h"
#include "engine/files/file_utils.h"
#include "engine/render/particle_system.h"
#include "engine/services/services.h"
#include "engine/widgets/button.h"
#include "engine/widgets/menu_item_image.h"
#include "engine/widgets/scroll_view.h"
#include "scenes/game_play_scene_selection.h"

namespace {

using testing_support::PlaySession;

// Builds a fresh session and selection scene for each test, which then drives it with touches and
// timed steps and reads the outcome through the scene's getters. `m_selection` is a plain pointer
// into the tree that `m_scene` holds, so it is of use only while that scene lives.
class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_session = std::make_unique<PlaySession>(std::string(SLS_SOURCE_DIR) + "/tests/scenes/data");
        // The activities' fixtures too, for the eating scene that next opens.
        engine::FileUtils::getInstance().addSearchPath(std::string(SLS_SOURCE_DIR) + "/tests/activities/data");
        m_scene = GamePlaySceneSelection::createScene();
        // The selection is taken to be the scene's first child, and the cast is unchecked: a node
        // added before it in `createScene` would be misread here.
        m_selection = static_cast<GamePlaySceneSelection*>(m_scene->getChildren().at(0).get());
        s().harness().run(m_scene);
    }
    // The fixture's own reference goes first, so it can't keep the scene alive while the session,
    // the director and the services are taken down.
    void TearDown() override {
        m_scene = nullptr;
        m_session.reset();
        engine::Director::getInstance().reset();
        engine::Services::uninstallAll();
    }
    PlaySession& s() { return *m_session; }
    engine::ScrollView* strip() const { return m_selection->getStrip(); }
    // Ranges from 960 - 1700 = -740 with the strip's right end in view up to 0 with its left end
    // in view.
    float scrollX() const { return strip()->getInnerContainer()->getPositionX(); }
    // Where picture i is on the screen now.
    engine::Vec2 onScreen(int i) const {
        // A picture's position is relative to its parent, so the parent converts it and the scroll
        // offset is included. The result goes stale once the strip moves; ask again before each
        // tap.
        engine::Button* picture = m_selection->getPicture(i);
        return picture->getParent()->convertToWorldSpace(picture->getPosition());
    }

    std::unique_ptr<PlaySession> m_session;
    engine::RefPtr<engine::Scene> m_scene;
    GamePlaySceneSelection* m_selection = nullptr;
};

TEST_F(SelectionTest, StripOpensAtItsRightEndAndGlidesToItsLeftEnd) {
    EXPECT_EQ(s().runningSceneName(), "GamePlaySceneSelection");
    // The three samples fall at 0.13 s (still at -740), 2.13 s (between the ends) and 4.33 s (at
    // 0). Tests that need a resting strip therefore wait 4.5 s.
    s().advance(0.13f);
    EXPECT_FLOAT_EQ(scrollX(), 960.0f - 1700.0f);
    s().advance(2.0f);
    EXPECT_GT(scrollX(), 960.0f - 1700.0f);
    EXPECT_LT(scrollX(), 0.0f);
    s().advance(2.2f);
    EXPECT_FLOAT_EQ(scrollX(), 0.0f);
    // One picture per activity, in chain order, where its row puts it.
    const auto activities = framework::ScreenRoutes::activities();
    // Fatal on a mismatch, because the loop uses the picture's index to read `activities`.
    ASSERT_EQ(m_selection->getPictureCount(), static_cast<int>(activities.size()));
    for (int i = 0; i < m_selection->getPictureCount(); ++i) {
        EXPECT_EQ(m_selection->getPicture(i)->getPosition(), *activities[i]->picture);
        EXPECT_EQ(m_selection->getPictureScreen(i), activities[i]->screen);
    }
}

TEST_F(SelectionTest, NextAtOnceOpensEating) {
    s().tap({880, 60});
    EXPECT_EQ(s().effects().back().what, "selection.mp3");
    // Checked before any time passes: the press itself disables the button, not the end of the
    // transition.
    EXPECT_FALSE(m_selection->getNextButton()->isEnabled());
    s().advance(0.5f);
    EXPECT_EQ(s().runningSceneName(), "GamePlaySceneEating");
}

TEST_F(SelectionTest, LaterPicksMoveTheTickAndKeepTheFirstWiggle) {
    s().advance(4.5f);  // the strip rests at its left end
    s().tap(onScreen(5));
    EXPECT_EQ(m_selection->getSelectedActivity(), 5);
    EXPECT_TRUE(m_selection->isNextWiggling());
    EXPECT_EQ(m_selection->getTick()->getPosition(), m_selection->getPicture(5)->getPosition());
    // The count after the first pick is the baseline; a second wiggle started by the later pick
    // would raise it.
    const size_t wiggles = m_selection->getNextButton()->getNumberOfRunningActions();
    s().advance(0.3f);
    const float wiggled = m_selection->getNextButton()->getPositionX();
    EXPECT_NE(wiggled, 880.0f);
    // Picture 2 lies beyond the right edge: the child drags the strip first.
    for (int k = 0; k <= 8; ++k) {
        // Nine touches from x = 800 down to 480 drag the strip 320 units to the left, in steps of
        // 40.
        const engine::Vec2 p{800.0f - 40.0f * k, 400.0f};
        if (k == 0) {
            s().down(p);
        } else {
            s().move(p);
        }
    }
    s().up({480, 400});
    // Stops here if the drag fell short, since a tap outside the 960-wide design area would not
    // test the pick.
    ASSERT_LT(onScreen(2).x, 900.0f);
    s().tap(onScreen(2));
    EXPECT_EQ(m_selection->getSelectedActivity(), 2);
    EXPECT_EQ(m_selection->getTick()->getPosition(), m_selection->getPicture(2)->getPosition());
    EXPECT_EQ(m_selection->getTick()->getOpacity(), 255);
    EXPECT_EQ(m_selection->getNextButton()->getNumberOfRunningActions(), wiggles) << "one wiggle only";
    // One sound for each of the two picks. The drag adds none, so it has to start clear of the
    // pictures.
    EXPECT_EQ(s().framesOf("selection.mp3").size(), 2u);
}

TEST_F(SelectionTest, PickHappensOnTouchDownEvenWhenTheFingerScrollsTheStrip) {
    s().advance(4.5f);
    const engine::Vec2 start = onScreen(1);
    s().down(start);
    EXPECT_EQ(m_selection->getSelectedActivity(), 1);
    const float before = scrollX();
    // Six moves of 30 units end 180 to the left of the start, which is where the finger is lifted.
    for (int k = 1; k <= 6; ++k) s().move(start - engine::Vec2{30.0f * k, 0});
    s().up(start - engine::Vec2{180, 0});
    EXPECT_LT(scrollX(), before) << "the strip scrolled";
    EXPECT_EQ(m_selection->getSelectedActivity(), 1);
}

TEST_F(SelectionTest, EmptySpaceMovesOnlyTheSparkle) {
    s().advance(4.5f);
    // Has to stay clear of every picture while the strip rests at its left end, or the tap would
    // count as a pick.
    const engine::Vec2 empty{480, 400};
    s().tap(empty);
    EXPECT_EQ(m_selection->getSparkle()->getPosition(), empty);
    EXPECT_TRUE(m_selection->getSparkle()->isActive());
    EXPECT_TRUE(s().effects().empty());
    EXPECT_FALSE(m_selection->isNextWiggling());
    // The tick waits off the screen at this position until a first pick moves it.
    EXPECT_EQ(m_selection->getTick()->getPosition(), engine::Vec2(-200, -200));
}

TEST_F(SelectionTest, NextDuringTheGlideFadesOutAtOnce) {
    s().advance(1.0f);
    // Makes sure the tap really lands during the glide; on a strip at rest the test would prove
    // nothing new.
    ASSERT_TRUE(strip()->isAutoScrolling());
    s().tap({880, 60});
    EXPECT_TRUE(engine::Director::getInstance().isInTransition());
    s().advance(0.4f);
    EXPECT_EQ(s().runningSceneName(), "GamePlaySceneEating");
}

TEST_F(SelectionTest, HomeLeadsToTheMainMenu) {
    s().tap({80, 60});
    s().advance(0.5f);
    EXPECT_EQ(s().runningSceneName(), "MainMenu");
}

}  // namespace
