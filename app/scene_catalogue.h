// The scenes the program can start with, by the names of its `--start` option.
#pragma once

#include <string>

#include "engine/node/scene.h"

namespace app {

// A new scene for the name. A screen that does not exist yet gives an empty placeholder scene
// (named "Placeholder") and a log line, so every name starts something.
engine::RefPtr<engine::Scene> createFirstScene(const std::string& name);

}  // namespace app
