// Screen routes: how a screen names another without including it. Buttons ask for a screen by
// its `Screen` value; the one table of screens (app/screen_table.cpp, at the top of the layers,
// where every screen class is known) is installed here at start-up and answers with a new scene,
// or with null while a screen is not built. Routing, "is built", class names and the program's
// `--start` names all come from that table.
// Depends on: engine/node (Scene).
#pragma once

#include <span>
#include <string_view>

#include "engine/base/ref_ptr.h"
#include "engine/node/scene.h"

namespace framework {

enum class Screen { Policy, Splash, MainMenu, Selection, Eating, Spa, Makeup, Dressup, Playing, Repairing, Cleaning, Photo };

struct ScreenRow {
    Screen screen;
    const char* startName;  // the program's `--start` name
    const char* className;  // the screen class, as the trace names its scene
    engine::RefPtr<engine::Scene> (*factory)();  // null while the screen is not built
};

class ScreenRoutes {
public:
    // The table of every screen, one row each, in `Screen` order. Installed once by the top layer
    // (the application delegate; test programs install it through their harness).
    static void install(std::span<const ScreenRow> rows);
    static std::span<const ScreenRow> rows();

    // A new scene of the screen, or null while it is not built (or no table is installed).
    static engine::RefPtr<engine::Scene> create(Screen screen);
    // Whether create gives a scene, without making one: a new scene registers its input listeners
    // as it is made, so a caller that clears the listeners must ask first and create after.
    static bool isBuilt(Screen screen);
    static const char* className(Screen screen);
    // The row of a `--start` name, or null.
    static const ScreenRow* byStartName(std::string_view name);
};

}  // namespace framework
