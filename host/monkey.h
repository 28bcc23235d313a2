// Monkey: N random taps, drags and back keys with short pauses between them, as scenario steps.
// The same count and seed always give the same steps (std::mt19937 is specified bit for bit).
#pragma once

#include <vector>

#include "host/scenario.h"

namespace host {

std::vector<ScenarioStep> makeMonkeySteps(int count, unsigned long seed);

}  // namespace host
