#include "app/scene_catalogue.h"

#include <map>

#include "engine/base/log.h"
#include "scenes/main_menu.h"
#include "scenes/policy.h"
#include "scenes/splash.h"

namespace app {
namespace {

std::map<std::string, SceneFactory>& factories() {
    // One entry per screen that exists, by its `--start` name.
    static std::map<std::string, SceneFactory> table = {
        {"policy", &Policy::createScene},
        {"splash", &Splash::createScene},
        {"main", [] { return engine::RefPtr<engine::Scene>(MainMenu::createScene()); }},
    };
    return table;
}

}  // namespace

void overrideSceneFactory(const std::string& name, SceneFactory factory) { factories()[name] = std::move(factory); }

engine::RefPtr<engine::Scene> createFirstScene(const std::string& name) {
    auto it = factories().find(name);
    if (it != factories().end() && it->second) {
        if (engine::RefPtr<engine::Scene> scene = it->second()) return scene;
        engine::Log::debug("main", "start scene '%s' failed to initialise; showing an empty scene", name.c_str());
    } else {
        engine::Log::debug("main", "start scene '%s' is not built yet; showing an empty scene", name.c_str());
    }
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    scene->setName("Placeholder");
    return scene;
}

}  // namespace app
