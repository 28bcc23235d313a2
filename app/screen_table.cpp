/*
 * Ties each screen to its start name, class name and factory in one constant array, and gives that
 * array to the rest of the program. The factories are stored as function pointers, so no scene is
 * made until one is called. The array's size is written out as 12: an extra row does not compile
 * until the number is raised, and a removed row would leave an empty one at the end.
 */
#include "app/screen_table.h"

#include <array>

#include "activities/game_play_scene_cleaning.h"
#include "activities/game_play_scene_dressup.h"
#include "activities/game_play_scene_eating.h"
#include "activities/game_play_scene_makeup.h"
#include "activities/game_play_scene_playing.h"
#include "activities/game_play_scene_repairing.h"
#include "activities/game_play_scene_spa.h"
#include "scenes/game_play_scene_selection.h"
#include "scenes/game_play_scene_snap_shot.h"
#include "scenes/main_menu.h"
#include "scenes/policy.h"
#include "scenes/splash.h"

namespace app {
namespace {

using framework::Screen;

// In `Screen` order.
constexpr std::array<framework::ScreenRow, 12> kScreens = {{
    {Screen::Policy, "policy", Policy::kScreenName, &Policy::createScene},
    {Screen::Splash, "splash", Splash::kScreenName, &Splash::createScene},
    {Screen::MainMenu, "main", MainMenu::kScreenName, &MainMenu::createScene},
    {Screen::Selection, "selection", GamePlaySceneSelection::kScreenName, &GamePlaySceneSelection::createScene},
    {Screen::Eating, "eating", GamePlaySceneEating::kScreenName, &GamePlaySceneEating::createScene},
    {Screen::Spa, "spa", GamePlaySceneSpa::kScreenName, &GamePlaySceneSpa::createScene},
    {Screen::Makeup, "makeup", GamePlaySceneMakeup::kScreenName, &GamePlaySceneMakeup::createScene},
    {Screen::Dressup, "dressup", GamePlaySceneDressup::kScreenName, &GamePlaySceneDressup::createScene},
    {Screen::Playing, "playing", GamePlayScenePlaying::kScreenName, &GamePlayScenePlaying::createScene},
    {Screen::Repairing, "repairing", GamePlaySceneRepairing::kScreenName, &GamePlaySceneRepairing::createScene},
    {Screen::Cleaning, "cleaning", GamePlaySceneCleaning::kScreenName, &GamePlaySceneCleaning::createScene},
    {Screen::Photo, "photo", GamePlaySceneSnapShot::kScreenName, &GamePlaySceneSnapShot::createScene},
}};

}  // namespace

// The span refers to an array with static storage, so callers may keep it for the life of the
// program.
std::span<const framework::ScreenRow> screenTable() { return kScreens; }

// Must run before a screen is looked up by start name, as createFirstScene does.
void installScreenTable() { framework::ScreenRoutes::install(kScreens); }

}  // namespace app
