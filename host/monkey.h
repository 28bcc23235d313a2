// Monkey: N random events as scenario steps, each followed by a short pause: taps, drags, back and
// backspace keys, the Java part's answers (banner heights among them, good and bad), malformed
// messages from the Java part, and a trip to the background and back. The same count and seed
// always give the same steps (std::mt19937 is specified bit for bit, and only integer draws are
// used). The program counts the quits the monkey causes and starts the game again after each, so a
// run lasts through all its events.
// Depends on: host/scenario.h.
#pragma once

#include <vector>

#include "host/scenario.h"

namespace host {

std::vector<ScenarioStep> makeMonkeySteps(int count, unsigned long seed);

}  // namespace host
