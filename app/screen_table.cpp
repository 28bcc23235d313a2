/*
 * Builds the list of screens and puts it in use. The flow screens come first, the activities
 * follow in the order given, and the photo scene closes the list.
 */
#include "app/screen_table.h"

#include "scenes/game_play_scene_selection.h"
#include "scenes/game_play_scene_snap_shot.h"
#include "scenes/main_menu.h"
#include "scenes/policy.h"
#include "scenes/splash.h"

namespace app {

using framework::Screen;
using framework::ScreenRow;

std::vector<ScreenRow> screenTable(std::span<const activities::ActivityRow> activityRows) {
    std::vector<ScreenRow> rows = {
        {Screen::Policy, "policy", Policy::kScreenName, &Policy::createScene},
        {Screen::Splash, "splash", Splash::kScreenName, &Splash::createScene},
        {Screen::MainMenu, "main", MainMenu::kScreenName, &MainMenu::createScene},
        {Screen::Selection, "selection", GamePlaySceneSelection::kScreenName, &GamePlaySceneSelection::createScene},
    };
    for (size_t i = 0; i < activityRows.size(); ++i) {
        const activities::ActivityRow& a = activityRows[i];
        // The position in `activityRows` decides which Screen value a row gets, so reordering the
        // rows also changes which screen opens which activity.
        rows.push_back({framework::activityScreen(static_cast<int>(i)), a.startName, a.className, a.factory, a.picture});
    }
    rows.push_back({Screen::Photo, "photo", GamePlaySceneSnapShot::kScreenName, &GamePlaySceneSnapShot::createScene});
    return rows;
}

// The registry and the routes are given the same rows, so that an activity's index means the same
// in both.
void installScreenTable(std::span<const activities::ActivityRow> activityRows) {
    activities::ActivityRegistry::install(activityRows);
    framework::ScreenRoutes::install(screenTable(activityRows));
}

}  // namespace app
