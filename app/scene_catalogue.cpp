#include "app/scene_catalogue.h"

#include "engine/base/log.h"

namespace app {

engine::RefPtr<engine::Scene> createFirstScene(const std::string& name) {
    engine::Log::debug("main", "start scene '%s' is not built yet; showing an empty scene", name.c_str());
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    scene->setName("Placeholder");
    return scene;
}

}  // namespace app
