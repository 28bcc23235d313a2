// FixtureActivity: an eighth activity that only the tests know, made as docs/activities.md says a
// new activity is made: its own class on the skeleton, one tap step (the set's "btn0") whose sequence
// is the completion, and one row, which a test appends to the game's rows and installs with the
// table of screens. It borrows the cleaning activity's set, girls and sounds.
// Depends on: activities (skeleton, tool steps, registry row), framework/screen_factory.h.
#pragma once

#include <array>

#include "activities/activity_row.h"
#include "activities/activity_scene.h"
#include "activities/tool_steps.h"
#include "framework/screen_factory.h"

class FixtureActivity : public activities::ActivityScene {
public:
    static constexpr const char* kScreenName = "FixtureActivity";
    static const std::array<activities::ToolStep, 1> kSteps;
    // Its row in the registry.
    static activities::ActivityRow row();

    static engine::RefPtr<engine::Scene> createScene() { return framework::createSceneWith<FixtureActivity>(); }
    static engine::RefPtr<FixtureActivity> create() { return framework::createScreen<FixtureActivity>(); }

    engine::Node* getTool() const { return steps().tool(0); }

protected:
    bool createActivityObjects() override;
    void onActivityEntered() override;

private:
    friend struct framework::ScreenFactory;
    FixtureActivity() : ActivityScene(kScreenName) { useToolSteps(kSteps); }

    void finish(int step);
};
