// Screen routes: the one place that knows which screens exist, so that buttons name where they
// lead and the routes follow as screens are built. A screen that does not exist yet gives null;
// the caller decides what to do instead (see each caller).
// Depends on: engine/node (Scene); its source includes every screen it can open.
#pragma once

#include "engine/base/ref_ptr.h"
#include "engine/node/scene.h"

namespace activities {

enum class Screen { Policy, Splash, MainMenu, Selection, Eating, Spa, Makeup, Dressup, Playing, Repairing, Cleaning, Photo };

// A new scene of the screen, or null while the screen is not built.
engine::RefPtr<engine::Scene> createScreen(Screen screen);
// Whether createScreen gives a scene, without making one: a new scene registers its input
// listeners as it is made, so a caller that clears the listeners must ask first and create after.
bool isBuilt(Screen screen);
const char* screenName(Screen screen);

}  // namespace activities
