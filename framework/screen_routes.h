// Screen routes: how a screen names another without including it. Buttons ask for a screen by
// its `Screen` value; the one table of screens (app/screen_table.cpp, at the top of the layers,
// where every screen class is known) is installed here at start-up and answers with a new scene.
// Routing, class names, the program's `--start` names, the selection's pictures and the chain of
// the activities' next buttons all come from that table.
// Depends on: engine/node (Scene), engine/math.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/math/vec2.h"
#include "engine/node/scene.h"

namespace framework {

// The flow screens by name; an activity's screen is its place in the chain of next buttons,
// counted from FirstActivity (activityScreen), as the activity registry lists them.
enum class Screen : int { Policy, Splash, MainMenu, Selection, Photo, FirstActivity };

constexpr Screen activityScreen(int chainIndex) { return static_cast<Screen>(static_cast<int>(Screen::FirstActivity) + chainIndex); }
// The place in the chain of an activity's screen; -1 for a flow screen.
constexpr int chainIndexOf(Screen screen) {
    const int i = static_cast<int>(screen) - static_cast<int>(Screen::FirstActivity);
    return i >= 0 ? i : -1;
}

struct ScreenRow {
    Screen screen;
    const char* startName;  // the program's `--start` name
    const char* className;  // the screen class, as the trace names its scene
    engine::RefPtr<engine::Scene> (*factory)();  // answers null when the screen fails to initialise
    // Activities: the centre of its picture in the selection's strip; none for a flow screen.
    std::optional<engine::Vec2> picture = std::nullopt;
};

class ScreenRoutes {
public:
    // The table of every screen, one row each, the activities among them in chain order. Installed
    // by the top layer (the application delegate; test programs through their harness); copied.
    static void install(std::span<const ScreenRow> rows);
    static std::span<const ScreenRow> rows();

    // A new scene of the screen, or null when it fails to initialise (or no table is installed).
    static engine::RefPtr<engine::Scene> create(Screen screen);
    static const char* className(Screen screen);
    // The row of a `--start` name, or null.
    static const ScreenRow* byStartName(std::string_view name);

    // The activities' rows in chain order.
    static std::vector<const ScreenRow*> activities();
    // What the next button of an activity opens: the following activity, the main menu after the last.
    static Screen nextAlongChain(Screen activity);
};

}  // namespace framework
