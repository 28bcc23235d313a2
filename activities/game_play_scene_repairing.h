// GamePlaySceneRepairing: the girls mend things at the pool in thirteen steps, one tool a step: a
// music system (steps 0 to 2: open it, fetch the battery, drag the battery in), two chairs (3 and 4,
// 5 and 6: open the close-up, drag the hammer onto the crooked piece) and a cracked floor (7 to 12:
// open the close-up, pour three buckets, smooth it with the trowel, paint it with the brush). The
// tools "btn0" to "btn12" and the objects "fixed0" to "fixed19" are children of the set; tool n is
// the tool of step n (the step index), and only the current tool bobs and answers. Tools 2, 4 and 6
// are dragged onto their targets; every other tool is tapped and then does its job by itself. A tool
// bar on the left (object 0 with tools 0, 3, 5, 7 and 12) slides out and in between the phases.
// After the thirteenth step the completion sequence runs. The touch gate is closed while a step's
// sequence runs; each sequence ends with the next hint (the new current tool bobs, the gate opens).
// Index: values; tables of the steps; state; the tool bar; taps; drags; pouring, smoothing, painting.
// Depends on: activities/activity_scene.h, activities/tool_drag.h, framework/screen_factory.h.
#pragma once

#include <array>

#include "activities/activity_scene.h"
#include "activities/tool_drag.h"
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

    static engine::RefPtr<engine::Scene> createScene() { return framework::createSceneWith<GamePlaySceneRepairing>(); }
    static engine::RefPtr<GamePlaySceneRepairing> create() { return framework::createScreen<GamePlaySceneRepairing>(); }

    bool init() override;

    // Opens the tool bar when it is closed (object 0 at x <= 0) and closes it when open; answers the
    // time after which the movement is over (kBarOpenTime or kBarCloseTime).
    float toggleLeftBtns();
    bool isToolBarOpen() const;

    engine::Node* getTool(int i) const { return m_tools[i]; }
    engine::Vec2 getToolHome(int i) const { return m_toolHomes[i]; }
    engine::Node* getObject(int i) const { return m_objects[i]; }
    engine::Vec2 getObjectHome(int i) const { return m_objectHomes[i]; }
    engine::ParticleSystem* getEmitter(int i) const { return m_emitters[i]; }
    engine::Node* getFloor() const { return m_floor; }
    bool isDragging(int tool) const { return m_drag.isHolding(m_tools[tool]); }
    static bool isDragStep(int step) { return step == 2 || step == 4 || step == 6; }

protected:
    bool createActivityObjects() override;
    void onActivityEntered() override;
    bool activityTouchBegan(engine::Vec2 point) override;
    void activityTouchMoved(engine::Vec2 point) override;
    void activityTouchEnded(engine::Vec2 point) override;

private:
    friend struct framework::ScreenFactory;
    GamePlaySceneRepairing() : ActivityScene(kScreenName), m_drag(*this) {}

    void findEmitters();
    // The current tool bobs and the gate opens.
    void nextHint();
    void tap(int step);
    void startDrag(int step);
    void hit(int step);
    void runMusicSystemHit();
    void runHammerHit(int step);
    void pour(int step);
    void smooth();
    void paint();
    // Objects slide home (the helpers' 0.5 s eased move), fade in and out over `duration`.
    void objectsHome(std::initializer_list<int> objects);
    void fadeObjects(std::initializer_list<int> objects, bool in, float duration);
    // The current step's target of a dragged tool: a hit when the tool's box meets one of them.
    bool dragHits(int step) const;

    std::array<engine::Node*, kToolCount> m_tools{};  // owned by the set
    std::array<engine::Vec2, kToolCount> m_toolHomes{};
    std::array<engine::Node*, kObjectCount> m_objects{};  // owned by the set
    std::array<engine::Vec2, kObjectCount> m_objectHomes{};
    std::array<engine::ParticleSystem*, kEmitterCount> m_emitters{};  // owned by their objects and tools
    engine::Node* m_floor = nullptr;  // owned by the set
    // The tool the finger holds (steps 2, 4, 6): holding it is the tool's dragging flag.
    activities::ToolDrag m_drag;
};
