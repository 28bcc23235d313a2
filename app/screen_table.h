// The one table of the game's screens: a row per screen with its `--start` name, its class name
// and its factory (none while the screen is not built). Adding a screen is adding its row.
// Depends on: framework/screen_routes.h; its source includes every screen class.
#pragma once

#include <span>

#include "framework/screen_routes.h"

namespace app {

std::span<const framework::ScreenRow> screenTable();
// Hands the table to the screen routes; the delegate does it at launch, test harnesses at set-up.
void installScreenTable();

}  // namespace app
