// ToolSteps: the machine between "a touch began" and "the step is done" of the activities that are
// played one tool (or item) a step: the step index is the current step, its tool bobs and is the
// only one that answers. An activity describes its steps as rows (ToolStep) and leaves the rest to
// this runner, which it hands its rows in createActivityObjects:
//   - attach: finds each row's tool in the set ("btn" + n), keeps its home and parks it past the
//     row's edge at once;
//   - touches (ActivityScene forwards its touch hooks here once an activity has steps): the current
//     tool is hit-tested; a tap answers (click, hand hidden, gate closed, sparkle and eyes calmed)
//     and runs the row's on-done hook; a drag kind picks the tool up (its loop sound, the hand's
//     pose), makes it follow the finger while the gate is open and it is held, and on reaching the
//     target (drag to target) or rubbing it through (rub on, rub off) ends the drag and runs the
//     on-done hook; a finger that lets go early sends the tool home. The tool is the finger's that
//     picked it up: only that touch's moves move and rub it and only its end lets it go; while it
//     is held, any other finger takes nothing (neither the held tool nor another) and drops nothing;
//   - offer / advanceTo: the current tool bobs, the gate opens and the step's prompt is spoken.
// The hooks are the activity's own animations (members of the activity, see `hook`); the activity's
// virtual toolPickedUp / toolLetGo / rubStep / toolUnder (ActivityScene) adjust the few steps that
// look or hit-test differently.
// Depends on: activities/tool_drag.h, framework (the screen's effects, the parking edges), engine/node.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "activities/tool_drag.h"
#include "engine/math/vec2.h"
#include "framework/animations.h"

namespace engine {
class Node;
}

namespace activities {

class ActivityScene;

enum class StepKind {
    Tap,           // tapped; the on-done hook runs the step
    DragToTarget,  // dragged until its box meets a target's; then the on-done hook
    RubOn,         // rubbed over the target until its opacity is full
    RubOff,        // rubbed over the target until it is gone
};

// Where the tutorial hand points and swings while a tool is held.
struct HandPose {
    float rotation = 0.0f;
    engine::Vec2 at{};
    int dx = 0;
    int dy = 0;
};

// An activity's own animation for a step; a member of the activity taking the step index.
using StepHook = void (ActivityScene::*)(int step);
template <typename Activity>
StepHook hook(void (Activity::*member)(int)) {
    return static_cast<StepHook>(member);
}

struct ToolStep {
    int tool = -1;                                 // "btn" + tool in the set; -1: the step's own index
    std::optional<Animations::ParkEdge> park{};    // where the tool waits from the scene's creation
    StepKind kind = StepKind::Tap;
    std::array<int, 2> targets = {-1, -1};         // indices into the runner's targets; -1: none
    const char* prompt = nullptr;                  // spoken when the step is offered
    const char* loopSound = "";                    // loops while the tool is held
    HandPose hand{};                               // drag kinds: the hand while the tool is held
    StepHook onDone = nullptr;                     // the step's own animation once its action is done
    bool bobsWhenLetGo = true;                     // a tool let go early bobs at home
};

class ToolSteps {
public:
    static constexpr float kHandSwing = 0.3f;  // half a period of the hand's swing
    struct Config {
        const char* toolPrefix = "btn";
        bool tapCalmsEyes = true;  // false: a tap stops the sparkle only, the eyes stay where they look
    };

    ToolSteps(ActivityScene& scene, std::span<const ToolStep> steps, Config config);

    // Finds the tools (each once, in step order), keeps their homes and parks them.
    void attach(engine::Node* set);
    // The nodes the rows' targets index (owned by the set).
    void setTargets(std::span<engine::Node* const> targets) { m_targets.assign(targets.begin(), targets.end()); }
    // Finds `prefix` + k in the set for every slot k, keeps where each stands as its home, and makes
    // them the targets.
    void findTargets(engine::Node* set, std::span<engine::Node*> nodes, std::span<engine::Vec2> homes,
                     const char* prefix = "fixed");

    int count() const { return static_cast<int>(m_steps.size()); }
    const ToolStep& row(int step) const { return m_steps[step]; }
    bool inRange(int step) const { return step >= 0 && step < count(); }
    bool isDragStep(int step) const { return inRange(step) && m_steps[step].kind != StepKind::Tap; }
    engine::Node* tool(int step) const { return inRange(step) ? m_tools[step] : nullptr; }
    engine::Vec2 home(int step) const { return inRange(step) ? m_homes[step] : engine::Vec2{}; }
    engine::Node* target(int index) const;
    // Whether the finger holds the tool of this step.
    bool isHolding(int step) const { return m_drag.isHolding(tool(step)); }
    // Whether the held tool's box meets one of the step's targets.
    bool overTarget(int step) const;
    const ToolDrag& drag() const { return m_drag; }

    // ---- touches (for an open gate; the point is in the layer's space; `touch` is the touch's id)
    bool began(int touch, engine::Vec2 point);
    void moved(int touch, engine::Vec2 point);
    void ended(int touch);
    // The finger let go of the held tool before its step was done: home, then the activity's toolLetGo.
    void letGo();
    // The default hit test: the current step when the point is on its tool, else -1.
    int currentToolAt(engine::Vec2 point) const;
    // One rub of the step's first target by `delta` while the held tool meets it.
    ToolDrag::Rub rubTarget(int step, int delta) const;

    // ---- flow
    // The current step's tool bobs (half a period of `halfPeriod`), the gate opens, its prompt plays.
    void offer(float halfPeriod = kBobTime);
    void advanceTo(int step, float halfPeriod = kBobTime);
    // The hand at the step's pose, and hidden.
    void showHand(int step) const;
    void hideHand() const;

private:
    static constexpr float kBobTime = 0.5f;
    void tap(int step);
    void pickUp(int step);
    void reachTarget(int step);
    void rub(int step);
    void runHook(int step) const;

    ActivityScene& m_scene;
    std::vector<ToolStep> m_steps;
    Config m_config;
    std::vector<engine::Node*> m_tools;    // by step; owned by the set (a tool may serve two steps)
    std::vector<engine::Vec2> m_homes;     // by step
    std::vector<engine::Node*> m_targets;  // owned by the set
    ToolDrag m_drag;
    std::optional<int> m_holder;  // the touch holding the tool; set while a drag kind's tool is held
};

}  // namespace activities
