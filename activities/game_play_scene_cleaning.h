// GamePlaySceneCleaning: the last activity, cleaning up after the party. Nine tools stand in the
// set ("btn0" to "btn8") and seven objects ("fixed0" to "fixed6"): the floor brush scrubs three
// dirty spots one tap at a time, tool 1 brings the dustbin in, the sponge rubs the two stains off
// the dustbin, the cloth rubs the stain off the set (then the tool stand and tools 0 to 3 leave),
// and the five pieces of rubbish go into the bin in any order; the fifth starts the completion
// sequence. The camera takes a picture of the set and opens the photo scene.
//
// The steps are rows of the skeleton's tool-step runner (activities/tool_steps.h); the scene adds
// the brush's scrubbing, the dustbin's coming, what each rubbing leaves behind and the rubbish's
// fall into the bin, and lets any piece of rubbish not yet in the bin be the one picked up.
// The step index is the current tool. Every timed step runs on the tool or object it moves, never
// on the layer, so the buttons' stop of the layer's actions cannot strand a step half done. When
// the picture cannot be taken or the photo scene cannot be made, the scene puts back what the
// picture hid and the listeners it removed, and play goes on.
// Depends on: activities/activity_scene.h, activities/tool_steps.h, framework/screen_factory.h,
// engine (input dispatcher registrations, the screen capture).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "activities/activity_scene.h"
#include "activities/tool_steps.h"
#include "engine/input/event_dispatcher.h"
#include "framework/screen_factory.h"

class GamePlaySceneCleaning : public activities::ActivityScene {
public:
    static constexpr const char* kScreenName = "GamePlaySceneCleaning";
    static constexpr const char* kPhotoFile = "GalleryImageName.png";
    static constexpr int kToolCount = 9;
    static constexpr int kObjectCount = 7;
    static constexpr int kSpotCount = 3;
    static constexpr float kPhotoFadeTime = 0.8f;
    // Tools by index.
    static constexpr int kBrush = 0;
    static constexpr int kBinCaller = 1;
    static constexpr int kSponge = 2;
    static constexpr int kCloth = 3;
    static constexpr int kFirstRubbish = 4;
    // Objects by index: the dustbin carries the two stains 4 and 5 as children.
    static constexpr int kDustbin = 0;
    static constexpr int kBinStainA = 4;
    static constexpr int kBinStainB = 5;
    static constexpr int kSetStain = 6;

    struct Spot {
        engine::Vec2 brushAt;  // where the brush scrubs
        int object;            // the dirty spot it fades
    };
    // By spot count.
    static const std::array<Spot, kSpotCount> kSpots;
    static const std::array<activities::ToolStep, kToolCount> kSteps;

    static engine::RefPtr<engine::Scene> createScene() { return framework::createSceneWith<GamePlaySceneCleaning>(); }
    static engine::RefPtr<GamePlaySceneCleaning> create() { return framework::createScreen<GamePlaySceneCleaning>(); }

    engine::Node* getTool(int i) const { return steps().tool(i); }
    engine::Vec2 getToolHome(int i) const { return steps().home(i); }
    bool isToolDone(int i) const { return m_done[i]; }
    engine::Node* getObject(int i) const { return m_objects[i]; }
    engine::Vec2 getObjectHome(int i) const { return m_objectHomes[i]; }
    engine::Node* getStand() const { return m_stand; }
    int getSpotCount() const { return m_spotCount; }
    // Whether the tool is in the child's hand (its dragging flag).
    bool isDragging(int i) const { return steps().isHolding(i); }
    Indication* getIndication() const { return m_indication.get(); }
    // Whether a picture is being taken (between the camera press and the capture's answer).
    bool isTakingPhoto() const { return m_takingPhoto; }

    // The completion handler of the camera's capture.
    void onScreenShot(bool ok, const std::string& path);

protected:
    bool createActivityObjects() override;
    void onActivityEntered() override;
    int toolUnder(engine::Vec2 point) override;
    void toolPickedUp(int step) override;
    void toolLetGo(int step) override;
    activities::ToolDrag::Rub rubStep(int step, int delta) override;
    void onCameraPressed() override;

private:
    friend struct framework::ScreenFactory;
    GamePlaySceneCleaning() : ActivityScene(kScreenName) { useToolSteps(kSteps); }

    static activities::ToolStep rubbishStep();
    // ---- the steps' own sequences (ToolStep::onDone)
    void scrubNextSpot(int step);
    void bringDustbin(int step);
    void spongeDone(int step);
    void clothDone(int step);
    void dropInDustbin(int piece);
    void checkRubbish();
    // The first piece of rubbish not yet in the bin becomes current, bobs, and touch opens.
    void nextRubbish();

    // ---- the photo
    void hideForPhoto();
    // Everything the picture took away comes back, and play goes on.
    void resumeAfterPhoto(const char* why);

    std::array<bool, kToolCount> m_done{};
    std::array<engine::Node*, kObjectCount> m_objects{};  // owned by the set (4 and 5 by object 0)
    std::array<engine::Vec2, kObjectCount> m_objectHomes{};
    engine::Node* m_stand = nullptr;  // owned by the set
    int32_t m_spotCount = 0;

    bool m_takingPhoto = false;
    std::vector<engine::EventDispatcher::Registration> m_savedListeners;  // taken at the camera press
    std::vector<std::pair<engine::Node*, bool>> m_hiddenForPhoto;         // node, visible before
    std::vector<engine::Node*> m_pausedForPhoto;
};
