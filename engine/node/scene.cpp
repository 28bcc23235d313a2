/*
 * Builds a scene as large as the window, with a centred anchor point that its position ignores.
 */
#include "engine/node/scene.h"

#include "engine/director/director.h"

namespace engine {

RefPtr<Scene> Scene::create() { return RefPtr<Scene>(new Scene); }

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance().getWinSize());
}

}  // namespace engine
