#include "activities/screen_routes.h"

#include "activities/game_play_scene_eating.h"
#include "scenes/game_play_scene_selection.h"

namespace activities {

engine::RefPtr<engine::Scene> createScreen(Screen screen) {
    switch (screen) {
        case Screen::Selection: return GamePlaySceneSelection::createScene();
        case Screen::Eating: return GamePlaySceneEating::createScene();
        default: return nullptr;
    }
}

const char* screenName(Screen screen) {
    switch (screen) {
        case Screen::MainMenu: return "MainMenu";
        case Screen::Selection: return "GamePlaySceneSelection";
        case Screen::Eating: return "GamePlaySceneEating";
        case Screen::Spa: return "GamePlaySceneSpa";
        case Screen::Makeup: return "GamePlaySceneMakeup";
        case Screen::Dressup: return "GamePlaySceneDressup";
        case Screen::Playing: return "GamePlayScenePlaying";
        case Screen::Repairing: return "GamePlaySceneRepairing";
        case Screen::Cleaning: return "GamePlaySceneCleaning";
    }
    return "";
}

}  // namespace activities
