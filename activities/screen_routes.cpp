/*
 * Maps Screen values to scene factories, to a flag telling whether a factory is wired up, and to
 * names. The three switches are independent, so a screen added to createScreen also needs its case
 * in isBuilt. Names cover more screens than can be created, so having a name does not mean a scene
 * exists.
 */
#include "activities/screen_routes.h"

#include "activities/game_play_scene_eating.h"
#include "scenes/game_play_scene_selection.h"
#include "scenes/main_menu.h"
#include "scenes/policy.h"
#include "scenes/splash.h"

namespace activities {

engine::RefPtr<engine::Scene> createScreen(Screen screen) {
    switch (screen) {
        case Screen::Policy: return Policy::createScene();
        case Screen::Splash: return Splash::createScene();
        case Screen::MainMenu: return MainMenu::createScene();
        case Screen::Selection: return GamePlaySceneSelection::createScene();
        case Screen::Eating: return GamePlaySceneEating::createScene();
        // Screens that have a name but no factory here, such as Spa or Photo, end up as null, so
        // callers need isBuilt or a null check first.
        default: return nullptr;
    }
}

bool isBuilt(Screen screen) {
    switch (screen) {
        case Screen::Policy:
        case Screen::Splash:
        case Screen::MainMenu:
        case Screen::Selection:
        case Screen::Eating: return true;
        default: return false;
    }
}

const char* screenName(Screen screen) {
    switch (screen) {
        case Screen::Policy: return "Policy";
        case Screen::Splash: return "Splash";
        case Screen::MainMenu: return "MainMenu";
        case Screen::Selection: return "GamePlaySceneSelection";
        case Screen::Eating: return "GamePlaySceneEating";
        case Screen::Spa: return "GamePlaySceneSpa";
        case Screen::Makeup: return "GamePlaySceneMakeup";
        case Screen::Dressup: return "GamePlaySceneDressup";
        case Screen::Playing: return "GamePlayScenePlaying";
        case Screen::Repairing: return "GamePlaySceneRepairing";
        case Screen::Cleaning: return "GamePlaySceneCleaning";
        case Screen::Photo: return "PhotoScene";
    }
    // Reached only by a value outside the cases above. With no default label, a compiler that
    // warns about unhandled enumerators can point out a missing name.
    return "";
}

}  // namespace activities
