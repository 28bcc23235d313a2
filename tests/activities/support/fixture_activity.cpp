/*
 * Runs an activity of one tool step: the set is attached, the tool is put at its home and offered,
 * and the step's onDone hook starts the completion.
 */
#include "activities/support/fixture_activity.h"

#include "activities/activity_registry.h"

const std::array<activities::ToolStep, 1> FixtureActivity::kSteps = {{
    {.park = Animations::ParkEdge::Left, .onDone = activities::hook(&FixtureActivity::finish)},
}};

activities::ActivityRow FixtureActivity::row() {
    return activities::ActivityRegistry::rowOf<FixtureActivity>(
        "fixture", {.picture = {1700, 278}, .layoutFile = "cleaning.csb", .waveAnimations = 2,
                    .characterFiles = {"girl15.csb", "girl25.csb"}, .startSound = "cleaning/s-start.mp3"});
}

bool FixtureActivity::createActivityObjects() {
    steps().attach(m_set);
    return true;
}

void FixtureActivity::onActivityEntered() {
    resetPosition(steps().tool(0), steps().home(0));
    steps().offer();
}

// The step index goes unused because kSteps has a single entry, index 0.
void FixtureActivity::finish(int) { runCompletionSequence(); }
