// Monkey: N random events as scenario steps, each followed by a short pause: taps, drags, two
// fingers at once (the second lands while the first is held; lifted in either order, or cancelled), back and
// backspace keys, the Java part's answers (banner heights among them, good and bad), malformed
// messages from the Java part, and a trip to the background and back. The same count and seed
// always give the same steps (std::mt19937 is specified bit for bit, and only integer draws are
// used). The program counts the quits the monkey causes and starts the game again after each, so a
// run lasts through all its events.
// Steps are made as the run asks for them, so memory stays flat in the number of events.
// Depends on: host/scenario.h.
#pragma once

#include <deque>
#include <optional>
#include <random>
#include <vector>

#include "host/scenario.h"

namespace host {

// The steps made as they are asked for: a run of any length holds a handful at a time.
class MonkeySteps {
public:
    MonkeySteps(int count, unsigned long seed);
    // The next step; nothing once all `count` events (and their pauses) have been handed out.
    std::optional<ScenarioStep> next();

private:
    int draw(int lo, int hi);
    void makeEvent();
    void twoFingers();

    std::mt19937 m_rng;
    int m_left;
    std::deque<ScenarioStep> m_ready;  // the steps of the event made last, not handed out yet
};

// All the steps at once (tests; the same steps MonkeySteps hands out).
std::vector<ScenarioStep> makeMonkeySteps(int count, unsigned long seed);

}  // namespace host
