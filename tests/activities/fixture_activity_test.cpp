// One more activity added by one row, as docs/activities.md tells: the test-only FixtureActivity
// (tests/activities/support/) appended to the game's rows reaches the selection (its picture opens
// it), the chain (the last of the game's own activities opens it by its next button, its own next
// the main menu) and the start names (the scene the program's --start makes), and plays its one
// step to the level-up.
#include <gtest/gtest.h>

#include <vector>

#include "activities/activity_registry.h"
#include "activities/activity_scene.h"
#include "activities/support/fixture_activity.h"
#include "app/scene_catalogue.h"
#include "app/screen_table.h"
#include "engine/widgets/button.h"
#include "engine/widgets/menu_item_image.h"
#include "scenes/game_play_scene_selection.h"
#include "test_support/play_session.h"

namespace {

using activities::ActivityRegistry;
using activities::ActivityRow;
using framework::Screen;
using framework::ScreenRoutes;
using testing_support::PlaySession;

class FixtureActivityTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_session = std::make_unique<PlaySession>(std::string(SLS_SOURCE_DIR) + "/tests/activities/data");
        std::vector<ActivityRow> rows(ActivityRegistry::builtIn().begin(), ActivityRegistry::builtIn().end());
        rows.push_back(FixtureActivity::row());
        app::installScreenTable(rows);
        m_index = static_cast<int>(rows.size()) - 1;
        m_screen = framework::activityScreen(m_index);
        // The session made the pictures of the game's own activities; the eighth is the fixture's.
        m_session->harness().writePng("sceneSelection/btns/" + std::to_string(rows.size() - 1) + ".png", 200, 150);
    }
    void TearDown() override {
        m_session.reset();
        app::installScreenTable();
    }
    // The screen of the scene's one child, once it runs.
    template <typename T>
    T* screenOf(engine::Scene* scene) const {
        return scene && scene->getChildrenCount() == 1 ? dynamic_cast<T*>(scene->getChildren().at(0).get()) : nullptr;
    }

    std::unique_ptr<PlaySession> m_session;
    int m_index = 0;  // the fixture's place in the chain
    Screen m_screen{};
};

TEST_F(FixtureActivityTest, ItsPictureInTheSelectionOpensIt) {
    engine::RefPtr<engine::Scene> scene = GamePlaySceneSelection::createScene();
    auto* selection = screenOf<GamePlaySceneSelection>(scene.get());
    ASSERT_NE(selection, nullptr);
    m_session->harness().run(scene);
    ASSERT_EQ(selection->getPictureCount(), m_index + 1);
    EXPECT_EQ(selection->getPictureScreen(m_index), m_screen);
    EXPECT_EQ(selection->getPicture(m_index)->getPosition(), FixtureActivity::row().picture);
    selection->touchEvent(selection->getPicture(m_index), engine::TouchEventType::Began);
    selection->eventHandler(selection->getNextButton());
    m_session->advance(0.5f);
    EXPECT_EQ(m_session->runningSceneName(), FixtureActivity::kScreenName);
}

TEST_F(FixtureActivityTest, TheChainRunsFromTheLastOfTheGamesActivitiesThroughItToTheMainMenu) {
    EXPECT_EQ(ScreenRoutes::nextAlongChain(m_screen), Screen::MainMenu);
    engine::RefPtr<engine::Scene> scene = ActivityRegistry::builtIn().back().factory();
    auto* last = screenOf<activities::ActivityScene>(scene.get());
    ASSERT_NE(last, nullptr);
    m_session->harness().run(scene);
    last->eventHandler(last->getNextButton());
    m_session->advance(0.5f);
    EXPECT_EQ(m_session->runningSceneName(), FixtureActivity::kScreenName);
}

TEST_F(FixtureActivityTest, ItsStartNameStartsItAndItsStepLevelsItUp) {
    const framework::ScreenRow* row = ScreenRoutes::byStartName("fixture");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->screen, m_screen);
    engine::RefPtr<engine::Scene> scene = app::createFirstScene("fixture");
    auto* fixture = screenOf<FixtureActivity>(scene.get());
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->getScreen(), m_screen);
    m_session->harness().run(scene);
    m_session->advance(6.5f);  // the loading screen gives the scene back; the tool has come home
    ASSERT_TRUE(fixture->isTouchEnabled());
    const engine::Rect box = fixture->getTool()->getBoundingBox();
    m_session->tap({box.midX(), box.midY()});
    m_session->advance(3.0f);
    EXPECT_EQ(m_session->framesOf("congrats.mp3").size(), 1u);
}

}  // namespace
