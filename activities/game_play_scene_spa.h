// GamePlaySceneSpa: the second activity. The girls are treated one after the other, six steps
// each, one tool a step: the current tool bobs and is the only one that answers. Some tools are
// only tapped (they leave, and for the first of each girl the face-mask jar comes in), the jar is
// rubbed over the girl's face until the mask layer is built up, the water-drop bottle needs one
// contact and then washes the mask off by itself while the face turns wet, the towel is rubbed
// until the wet layer is gone, and the steamer runs its course by itself after a tap; then the
// completion sequence. Between the girls the first slides out and the second slides in.
//
// The steps are rows of the skeleton's tool-step runner (activities/tool_steps.h), which hit-tests,
// drags and rubs; the scene adds its sequences (the tools' comings and goings, the water-drop
// treatment, the girl change, the steamer). The step index is the current tool (12: done). Step 9
// is tool 4 again: the one water-drop bottle serves both girls. The touch gate is closed while the
// scene enters, while a tool animates, during the water-drop treatment, the girl change and the
// steaming. Opacity moves by one per move event while the boxes meet.
// Depends on: activities/activity_scene.h, activities/tool_steps.h, framework/screen_factory.h.
#pragma once

#include <array>

#include "activities/activity_scene.h"
#include "activities/tool_steps.h"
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

    // The twelve steps, one tool each (slot 9 is tool 4 again): taps, the mask rubbed on, the
    // water-drop bottle dragged to the face, the towel rubbed off, the steamer tapped.
    static const std::array<activities::ToolStep, kToolCount> kSteps;

    static engine::RefPtr<engine::Scene> createScene() { return framework::createSceneWith<GamePlaySceneSpa>(); }
    static engine::RefPtr<GamePlaySceneSpa> create() { return framework::createScreen<GamePlaySceneSpa>(); }

    engine::Node* getTool(int i) const { return steps().tool(i); }
    engine::Vec2 getToolHome(int i) const { return steps().home(i); }
    engine::Node* getTarget(int k) const { return m_targets[k]; }
    engine::Vec2 getTargetHome(int k) const { return m_targetHomes[k]; }
    engine::Vec2 getGirlHome(int i) const { return m_girlHomes[i]; }
    int getCurrentStep() const { return m_step; }
    bool isDragging(int i) const { return steps().isHolding(i); }
    engine::ParticleSystem* getWaterDrops() const { return m_waterDrops; }
    engine::ParticleSystem* getSteam() const { return m_steam; }

protected:
    bool createActivityObjects() override;
    void onActivityEntered() override;
    void toolPickedUp(int step) override;
    void toolLetGo(int step) override;

private:
    friend struct framework::ScreenFactory;
    GamePlaySceneSpa() : ActivityScene(kScreenName) { useToolSteps(kSteps); }

    // ---- the steps' own animations (ToolStep::onDone)
    void tapThenNext(int step);
    void tapAway(int step);
    void runSteamer(int step);
    void maskDone(int step);
    void startWaterDropTreatment(int step);
    void towelDone(int step);

    void changeGirls();
    void setTowelImage(int step, const char* image);
    void slideHomeAfter(int tool, float delay);
    bool isTowel(int step) const { return kSteps[step].kind == activities::StepKind::RubOff; }

    std::array<engine::Node*, kTargetCount> m_targets{};  // owned by the set
    std::array<engine::Vec2, kTargetCount> m_targetHomes{};
    std::array<engine::Vec2, 2> m_girlHomes{};
    engine::ParticleSystem* m_waterDrops = nullptr;  // "c2" of the bottle; owned by it
    engine::ParticleSystem* m_steam = nullptr;       // "c1" of the steamer; owned by it
    engine::RefPtr<engine::Action> m_waterDropBob;   // runs on the bottle during its treatment
    engine::RefPtr<engine::Action> m_steamerBob;     // runs on the steamer while it steams
};
