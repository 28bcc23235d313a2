// GamePlaySceneSpa: the second activity. The girls are treated one after the other, six steps
// each, one tool a step: the current tool bobs and is the only one that answers. Some tools are
// only tapped (they leave, and for the first of each girl the face-mask jar comes in), the jar is
// rubbed over the girl's face until the mask layer is built up, the water-drop bottle needs one
// contact and then washes the mask off by itself while the face turns wet, the towel is rubbed
// until the wet layer is gone, and the steamer runs its course by itself after a tap; then the
// completion sequence. Between the girls the first slides out and the second slides in.
//
// The step index is the current tool (12: done). Tool slot 9 is tool 4's node with tool 4's home:
// the one water-drop bottle serves both girls. The touch gate is closed while the scene enters,
// while a tool animates, during the water-drop treatment, the girl change and the steaming.
// Drags go through ToolDrag; opacity moves by one per move event while the boxes meet.
// Depends on: activities/activity_scene.h, activities/tool_drag.h, framework/screen_factory.h.
#pragma once

#include <array>

#include "activities/activity_scene.h"
#include "activities/tool_drag.h"
#include "engine/actions/action.h"
#include "framework/screen_factory.h"

class GamePlaySceneSpa : public activities::ActivityScene {
public:
    static constexpr const char* kScreenName = "GamePlaySceneSpa";
    static constexpr int kToolCount = 12;
    static constexpr int kTargetCount = 6;
    static constexpr int kDone = kToolCount;
    // The water-drop bottle, used as tool 4 for the first girl and as slot 9 for the second.
    static constexpr int kWaterDropTool = 4;
    static constexpr int kWaterDropSlot = 9;
    static constexpr int kSteamer = 11;
    static constexpr int kFirstStepOfGirl2 = 6;
    // Accompanies the water-drop bottle on screen.
    static constexpr int kBottleStand = 3;
    static constexpr const char* kTowelHeld = "scenes/sceneSpa/towel0.png";
    static constexpr const char* kTowelFolded = "scenes/sceneSpa/towel1.png";

    enum class Kind {
        TapThenNext,  // tapped; it leaves and the next tool comes in
        TapAway,      // tapped; it leaves
        Mask,         // dragged over the face: the mask layer builds up
        WaterDrop,    // dragged to the face once: the treatment runs by itself
        Towel,        // dragged over the face: the wet layer is wiped away
        Steamer,      // tapped; it runs by itself
    };
    struct StepRow {
        Kind kind;
        int target;          // index into the targets; -1: none
        const char* prompt;  // spoken when the step becomes current; null: none
    };
    static const std::array<StepRow, kToolCount> kSteps;

    static engine::RefPtr<engine::Scene> createScene() { return framework::createSceneWith<GamePlaySceneSpa>(); }
    static engine::RefPtr<GamePlaySceneSpa> create() { return framework::createScreen<GamePlaySceneSpa>(); }

    engine::Node* getTool(int i) const { return m_tools[i]; }
    engine::Vec2 getToolHome(int i) const { return m_toolHomes[i]; }
    engine::Node* getTarget(int k) const { return m_targets[k]; }
    engine::Vec2 getTargetHome(int k) const { return m_targetHomes[k]; }
    engine::Vec2 getGirlHome(int i) const { return m_girlHomes[i]; }
    int getCurrentStep() const { return m_step; }
    bool isDragging(int i) const { return m_dragging[i]; }
    engine::ParticleSystem* getWaterDrops() const { return m_waterDrops; }
    engine::ParticleSystem* getSteam() const { return m_steam; }

protected:
    bool createActivityObjects() override;
    void onActivityEntered() override;
    bool activityTouchBegan(engine::Vec2 point) override;
    void activityTouchMoved(engine::Vec2 point) override;
    void activityTouchEnded(engine::Vec2 point) override;

private:
    friend struct framework::ScreenFactory;
    GamePlaySceneSpa() : ActivityScene(kScreenName), m_drag(*this) {}

    static bool isDragStep(int step);
    bool hits(int step, engine::Vec2 point) const;
    // The answer every tap on the current tool starts with.
    void tapResponse(int step);
    void tapThenNext(int step);
    void tapAway(int step);
    void pickUp(int step);
    void runSteamer();
    // One rub of the held tool over `target` (opacity up with +1, down with -1); on the rub that
    // finishes it, the effects, sparkles and eyes are stopped too. True then.
    bool rubbedThrough(engine::Node* target, int direction);
    void rubMask(int step);
    void touchWaterDrop(int step);
    void rubTowel(int step);
    void startWaterDropTreatment(int step);
    void changeGirls();
    // The step is current: the tool bobs and the gate opens.
    void bobCurrentTool();
    void setTowelImage(int step, const char* image);
    void slideHomeAfter(int tool, float delay);
    bool isSecondGirl(int step) const { return step >= kFirstStepOfGirl2; }

    std::array<engine::Node*, kToolCount> m_tools{};  // owned by the set; slot 9 repeats slot 4
    std::array<engine::Vec2, kToolCount> m_toolHomes{};
    std::array<engine::Node*, kTargetCount> m_targets{};  // owned by the set
    std::array<engine::Vec2, kTargetCount> m_targetHomes{};
    std::array<engine::Vec2, 2> m_girlHomes{};
    std::array<bool, kToolCount> m_dragging{};
    engine::ParticleSystem* m_waterDrops = nullptr;  // "c2" of the bottle; owned by it
    engine::ParticleSystem* m_steam = nullptr;       // "c1" of the steamer; owned by it
    engine::RefPtr<engine::Action> m_waterDropBob;   // runs on the bottle during its treatment
    engine::RefPtr<engine::Action> m_steamerBob;     // runs on the steamer while it steams
    activities::ToolDrag m_drag;
};
