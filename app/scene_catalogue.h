// The scenes the program can start with, by the names of its `--start` option ("policy", "main",
// "eating", ...), each opened through the one table of screens (app/screen_table.h).
#pragma once

#include <functional>
#include <string>

#include "engine/node/scene.h"

namespace app {

using SceneFactory = std::function<engine::RefPtr<engine::Scene>()>;

// A new scene for the name. A name outside the table, or a screen that fails to initialise, gives
// an empty scene and a warning, so the program always has a scene to run.
engine::RefPtr<engine::Scene> createFirstScene(const std::string& name);

// Replaces the table's entry for a name (tests start their own scenes through the real program).
void overrideSceneFactory(const std::string& name, SceneFactory factory);

}  // namespace app
