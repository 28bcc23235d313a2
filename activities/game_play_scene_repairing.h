// GamePlaySceneRepairing: the girls mend things at the pool in thirteen steps, one tool a step: a
// music system (steps 0 to 2: open it, fetch the battery, drag the battery in), two chairs (3 and 4,
// 5 and 6: open the close-up, drag the hammer onto the crooked piece) and a cracked floor (7 to 12:
// open the close-up, pour three buckets, smooth it with the trowel, paint it with the brush). The
// tools "btn0" to "btn12" and the objects "fixed0" to "fixed19" are children of the set; tool n is
// the tool of step n (the step index), and only the current tool bobs and answers. Tools 2, 4 and 6
// are dragged onto their targets; every other tool is tapped and then does its job by itself. A tool
// bar on the left (object 0 with tools 0, 3, 5, 7 and 12) slides out and in between the phases.
// After the thirteenth step the completion sequence runs. The steps are rows of the skeleton's
// tool-step runner (activities/tool_steps.h); the scene adds each step's own sequence. The touch
// gate is closed while a step's sequence runs; each sequence ends by offering the next step (the
// new current tool bobs, the gate opens, its prompt plays).
// Index: values; tables of the steps; state; the tool bar; the steps' sequences; pouring, smoothing,
// painting.
// Depends on: activities/activity_scene.h, activities/tool_steps.h, framework/screen_factory.h.
#pragma once

#include <array>

#include "activities/activity_scene.h"
#include "activities/tool_steps.h"
#include "engine/actions/sequence.h"
#include "framework/screen_factory.h"

namespace engine {
class ParticleSystem;
}

class GamePlaySceneRepairing : public activities::ActivityScene {
public:
    static constexpr const char* kScreenName = "GamePlaySceneRepairing";
    static constexpr int kToolCount = 13;
    static constexpr int kObjectCount = 20;
    static constexpr int kEmitterCount = 4;
    static constexpr int kStepCount = 13;
    static constexpr const char* kFloorName = "floor_116";
    static constexpr const char* kFixedChairImage = "sceneRepair/chair.png";
    static constexpr float kBarOpenTime = 0.9f;
    static constexpr float kBarCloseTime = 0.5f;
    static constexpr float kHeldScale = 0.4f;     // the hammers while the finger holds them
    static constexpr float kRestingScale = 0.35f;  // the hammers at home

    // One pour of the floor's close-up: where the bucket tips, how far, how opaque the cement in
    // the crack is afterwards, which emitter pours and what it sounds like.
    struct PourRow {
        engine::Vec2 target;
        float tilt;
        uint8_t opacity;
        int emitter;
        const char* loopSound;
    };
    static const std::array<PourRow, 3> kPours;  // steps 8, 9 and 10
    static const std::array<activities::ToolStep, kStepCount> kSteps;

    static engine::RefPtr<engine::Scene> createScene() { return framework::createSceneWith<GamePlaySceneRepairing>(); }
    static engine::RefPtr<GamePlaySceneRepairing> create() { return framework::createScreen<GamePlaySceneRepairing>(); }

    bool init() override;

    // Opens the tool bar when it is closed (object 0 at x <= 0) and closes it when open; answers the
    // time after which the movement is over (kBarOpenTime or kBarCloseTime).
    float toggleLeftBtns();
    bool isToolBarOpen() const;

    engine::Node* getTool(int i) const { return steps().tool(i); }
    engine::Vec2 getToolHome(int i) const { return steps().home(i); }
    engine::Node* getObject(int i) const { return m_objects[i]; }
    engine::Vec2 getObjectHome(int i) const { return m_objectHomes[i]; }
    engine::ParticleSystem* getEmitter(int i) const { return m_emitters[i]; }
    engine::Node* getFloor() const { return m_floor; }
    bool isDragging(int tool) const { return steps().isHolding(tool); }
    static bool isDragStep(int step) {
        return step >= 0 && step < kStepCount && kSteps[step].kind != activities::StepKind::Tap;
    }

protected:
    bool createActivityObjects() override;
    void onActivityEntered() override;
    void toolPickedUp(int step) override;
    void toolLetGo(int step) override;

private:
    friend struct framework::ScreenFactory;
    GamePlaySceneRepairing() : ActivityScene(kScreenName) { useToolSteps(kSteps); }

    void findEmitters();
    // ---- the steps' own sequences (ToolStep::onDone)
    void openMusicSystem(int step);
    void fetchBattery(int step);
    void openChair(int step);
    void openFloor(int step);
    void runMusicSystemHit(int step);
    void runHammerHit(int step);
    void pour(int step);
    void smooth(int step);
    void paint(int step);
    // The hammer's two knocks on the crooked piece, and what follows them for each chair.
    engine::RefPtr<engine::FiniteTimeAction> knocks(engine::Node* crooked, float turn);
    void afterFirstChair(engine::Sequence::Parts& parts);
    void afterSecondChair(engine::Sequence::Parts& parts);
    // Objects slide home (the helpers' 0.5 s eased move), fade in and out over `duration`.
    void objectsHome(std::initializer_list<int> objects);
    void fadeObjects(std::initializer_list<int> objects, bool in, float duration);

    std::array<engine::Node*, kObjectCount> m_objects{};  // owned by the set
    std::array<engine::Vec2, kObjectCount> m_objectHomes{};
    std::array<engine::ParticleSystem*, kEmitterCount> m_emitters{};  // owned by their objects and tools
    engine::Node* m_floor = nullptr;  // owned by the set
};
