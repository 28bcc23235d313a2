// GamePlaySceneMakeup: the third activity. One girl at a time stands on the stage; the category
// buttons on the left (four per girl: cheeks, eyes, lenses, lips) open the item grid, and a tapped
// thumbnail puts that item on her face at once and on the contestant who stands for her later.
// Two switch buttons bring the other girl on stage. Once both girls wear something, the contest
// button slides in: the styling tools and the girls leave, the judges' panel, the podium and the
// first contestant come in, and a tap on each contestant in turn shows her card (first place for
// the first girl, second for the second; nothing is scored); then the completion sequence runs.
// The camera, shown after the first item, takes a photo (ActivityPhoto).
//
// Six pupils follow the finger, each from its own rest point: both girls' lenses (factor 4) and
// both contestants' default eyes and lenses (0.3); the skeleton moves them with the finger
// feedback, so they follow even while the gate is closed.
// The touch gate is closed while the girls switch, while the contest starts and while a
// contestant is judged.
// Depends on: activities/activity_scene.h, activities/item_grid.h, activities/activity_photo.h,
// framework/screen_factory.h.
#pragma once

#include <array>
#include <memory>

#include "activities/activity_photo.h"
#include "activities/activity_scene.h"
#include "activities/item_grid.h"
#include "engine/actions/sequence.h"
#include "framework/screen_factory.h"

namespace engine {
class Sprite;
}

class GamePlaySceneMakeup : public activities::ActivityScene {
public:
    static constexpr const char* kScreenName = "GamePlaySceneMakeup";
    static constexpr int kCategoryCount = 8;
    static constexpr int kCategoriesPerGirl = 4;
    static constexpr int kLensSlot = 2;  // the placeholder of the lens categories (2 and 6)
    static constexpr int kEyeCount = 6;
    static constexpr float kLensFactor = 4.0f;
    static constexpr float kContestantEyeFactor = 0.3f;
    static constexpr const char* kFolderPrefix = "sceneMakeup/";
    static constexpr const char* kVoicePrefix = "makeup/e";
    static constexpr const char* kFirstPlaceSound = "judge/1st-position.mp3";
    static constexpr const char* kSecondPlaceSound = "judge/2nd-position.mp3";
    static const engine::Vec2 kHandPosition;
    static const engine::Vec2 kParkRight;      // the point handed to the right-edge parking: height 0
    static const engine::Vec2 kFrontOfStage;   // where a judged contestant walks first
    static const engine::Vec2 kFirstPlace;
    static const engine::Vec2 kSecondPlace;
    static activities::ItemGridConfig gridConfig();

    static engine::RefPtr<engine::Scene> createScene() { return framework::createSceneWith<GamePlaySceneMakeup>(); }
    static engine::RefPtr<GamePlaySceneMakeup> create() { return framework::createScreen<GamePlaySceneMakeup>(); }

    // The capture's completion (ActivityPhoto).
    void onScreenShot(bool ok, const std::string& fullPath);

    const activities::ItemGrid& getGrid() const { return m_grid; }
    const activities::ActivityPhoto& getPhoto() const { return *m_photo; }
    engine::Node* getChangeButton(int i) const { return m_change[i]; }
    engine::Vec2 getRevealPosition() const { return m_revealPosition; }
    engine::Node* getJudge(int i) const { return m_judges[i]; }
    engine::Vec2 getJudgeHome(int i) const { return m_judgeHomes[i]; }
    engine::Vec2 getGirlHome(int i) const { return m_girlHomes[i]; }
    engine::Sprite* getPlaceholder(int girl, int slot) const { return m_placed[girl][slot]; }
    engine::Sprite* getContestantPlaceholder(int girl, int slot) const { return m_contestantPlaced[girl][slot]; }
    engine::Node* getEyeNode(int i) const { return m_eyeNodes[i]; }
    engine::Vec2 getEyeRest(int i) const { return m_eyeNodeRest[i]; }
    bool isDone(int category) const { return m_done[category]; }
    int getContestantTaps() const { return m_contestantTaps; }
    const Indication* getHand() const { return m_indication.get(); }

protected:
    bool createActivityObjects() override;
    void onActivityEntered() override;
    bool activityTouchBegan(engine::Vec2 point) override;
    void onCameraPressed() override;
    // The hint: a category of the girl on stage not styled yet, else the trophy once it is out,
    // else the button that brings the other girl; in the contest, the contestant to tap.
    Hint currentHint() const override;
    int hintStep() const override;
    int girlOnStage() const;

private:
    friend struct framework::ScreenFactory;
    GamePlaySceneMakeup();

    void findContestants();
    // The six pupils, handed to the skeleton's finger feedback.
    void findEyes();
    bool hitsBox(engine::Node* node, engine::Vec2 point) const;
    // A switch button: `arriving` is the girl it brings.
    void pressSwitch(int arriving);
    void switchGirls(int leaving, int arriving);
    void showButtonsOf(int girl, bool shown);
    void applyItem(int category, int item);
    void startContest();
    // A place given to contestant `contestant` (2 or 3): the judges' card shows it, the contestant
    // walks to the front and on to its place, then `then` runs.
    struct Placing {
        int contestant;
        const char* card;            // the judges' card turned to show the place
        const char* glow;            // the glow lit behind it while it shows
        const char* cardImage;
        const char* cardImageAfter;  // the card once it has been shown
        const char* sound;
        engine::Vec2 place;
    };
    void givePlace(const Placing& placing, engine::Sequence::Parts then);
    void judgeFirst();
    void judgeSecond();
    engine::Node* card(const char* name) const;

    activities::ItemGrid m_grid;
    std::unique_ptr<activities::ActivityPhoto> m_photo;
    // All nodes below are owned by the set.
    std::array<engine::Node*, 3> m_change{};
    engine::Vec2 m_revealPosition;
    std::array<engine::Node*, 2> m_stageGirls{};
    std::array<engine::Vec2, 2> m_girlHomes{};
    std::array<std::array<engine::Sprite*, kCategoriesPerGirl>, 2> m_placed{};
    std::array<engine::Node*, 4> m_judges{};  // "judge0" to "judge3"
    std::array<engine::Vec2, 4> m_judgeHomes{};
    std::array<std::array<engine::Sprite*, kCategoriesPerGirl>, 2> m_contestantPlaced{};  // judge2, judge3
    std::array<engine::Node*, 2> m_contestantEyes{};
    std::array<engine::Node*, kEyeCount> m_eyeNodes{};
    std::array<engine::Vec2, kEyeCount> m_eyeNodeRest{};
    std::array<float, kEyeCount> m_eyeFactors{};
    std::array<bool, kCategoryCount> m_done{};
    int m_contestantTaps = 0;
    bool m_contestStarted = false;
};
