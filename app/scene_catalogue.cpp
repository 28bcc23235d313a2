#include "app/scene_catalogue.h"

#include <map>

#include "activities/screen_routes.h"
#include "engine/base/log.h"

namespace app {
namespace {

std::map<std::string, SceneFactory>& factories() {
    // Every `--start` name, by the screen it opens; the routes know which screens are built.
    using activities::Screen;
    static std::map<std::string, SceneFactory> table;
    if (table.empty()) {
        const std::pair<const char*, Screen> names[] = {
            {"policy", Screen::Policy},     {"splash", Screen::Splash},   {"main", Screen::MainMenu},
            {"selection", Screen::Selection}, {"eating", Screen::Eating},   {"spa", Screen::Spa},
            {"makeup", Screen::Makeup},     {"dressup", Screen::Dressup}, {"playing", Screen::Playing},
            {"repairing", Screen::Repairing}, {"cleaning", Screen::Cleaning}, {"photo", Screen::Photo}};
        for (const auto& [name, screen] : names)
            table[name] = [screen = screen] { return activities::createScreen(screen); };
    }
    return table;
}

}  // namespace

void overrideSceneFactory(const std::string& name, SceneFactory factory) { factories()[name] = std::move(factory); }

engine::RefPtr<engine::Scene> createFirstScene(const std::string& name) {
    auto it = factories().find(name);
    if (it != factories().end() && it->second)
        if (engine::RefPtr<engine::Scene> scene = it->second()) return scene;
    engine::Log::debug("main", "start scene '%s' is not available; showing an empty scene", name.c_str());
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    scene->setName("Placeholder");
    return scene;
}

}  // namespace app
