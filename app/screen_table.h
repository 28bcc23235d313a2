// The one table of the game's screens: a row per screen with its `--start` name, its class name
// and its factory: the flow screens, then the activities of the activity registry in chain order
// (with their selection pictures), then the photo scene. Adding an activity is adding its row to
// the registry (activities/activity_registry.h); the table follows.
// Depends on: framework/screen_routes.h, activities/activity_registry.h; its source includes every
// flow screen class.
#pragma once

#include <span>
#include <vector>

#include "activities/activity_registry.h"
#include "framework/screen_routes.h"

namespace app {

// The table made from these activities (the game's own unless told otherwise).
std::vector<framework::ScreenRow> screenTable(
    std::span<const activities::ActivityRow> activityRows = activities::ActivityRegistry::builtIn());
// Puts these activities in use and hands their table to the screen routes; the delegate does it at
// launch with the game's own, test harnesses at set-up, a test with rows of its own.
void installScreenTable(std::span<const activities::ActivityRow> activityRows = activities::ActivityRegistry::builtIn());

}  // namespace app
