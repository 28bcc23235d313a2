// The screens' factory pattern. Every screen class T offers
//   static engine::RefPtr<engine::Scene> createScene() { return framework::createSceneWith<T>(); }
//   static engine::RefPtr<T> create() { return framework::createScreen<T>(); }
// with `static constexpr const char* kScreenName = "T";` (the scene carries it as its name, which
// the program's trace prints) and `friend struct framework::ScreenFactory;` when its constructor
// is not public. Creating a screen empties the texture cache first, as every screen of the game does.
// Depends on: engine/node (Scene), engine/director (scene observer), engine/render (TextureCache).
#pragma once

#include "engine/base/ref_ptr.h"
#include "engine/director/director.h"
#include "engine/node/scene.h"
#include "engine/render/texture_cache.h"

namespace framework {

struct ScreenFactory {
    // The screen after its own init(); null (and the screen destroyed) when init() fails.
    template <class T>
    static engine::RefPtr<T> create() {
        engine::TextureCache::getInstance().removeAllTextures();
        engine::RefPtr<T> screen(new T());
        if (!screen->init()) return nullptr;
        return screen;
    }
};

template <class T>
engine::RefPtr<T> createScreen() {
    return ScreenFactory::create<T>();
}

// A new scene (a SceneT, for screens whose scene carries more, like a physics world) named
// T::kScreenName holding one T made by T::create(); the scene stays empty when the screen's init
// fails. The director hears of the scene's creation before the screen initialises.
template <class T, class SceneT = engine::Scene>
engine::RefPtr<engine::Scene> createSceneWith() {
    engine::RefPtr<SceneT> scene = SceneT::create();
    scene->setName(T::kScreenName);
    engine::Director::getInstance().reportSceneCreated(*scene);
    if (engine::RefPtr<T> screen = T::create()) scene->addChild(screen);
    return scene;
}

}  // namespace framework
