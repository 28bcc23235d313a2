#include "app/scene_catalogue.h"

#include <map>

#include "engine/base/log.h"
#include "framework/screen_routes.h"

namespace app {
namespace {

// Replacements that tests put in place of a row's factory, by `--start` name.
std::map<std::string, SceneFactory>& overrides() {
    static std::map<std::string, SceneFactory> table;
    return table;
}

}  // namespace

void overrideSceneFactory(const std::string& name, SceneFactory factory) { overrides()[name] = std::move(factory); }

engine::RefPtr<engine::Scene> createFirstScene(const std::string& name) {
    engine::RefPtr<engine::Scene> scene;
    if (auto it = overrides().find(name); it != overrides().end() && it->second)
        scene = it->second();
    else if (const framework::ScreenRow* row = framework::ScreenRoutes::byStartName(name))
        scene = framework::ScreenRoutes::create(row->screen);
    if (scene) return scene;
    // The program takes only names of the table; a screen that fails to initialise leaves this.
    engine::Log::warning("main", "start scene '%s' could not be made; showing an empty scene", name.c_str());
    return engine::Scene::create();
}

}  // namespace app
