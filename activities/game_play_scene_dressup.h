// GamePlaySceneDressup: the fourth activity. Both girls stand on the stage; the column of five
// category buttons (dress, necklace, bracelet, glasses, cap) opens the item grid, and a tap on a
// thumbnail puts that item on the first girl at once: on the set's placeholder "placed" + c for
// category c. The first dress takes her own dress off for good. The first time all five
// categories have been used the completion sequence runs, once; the child can go on dressing
// afterwards. The camera, shown after the first item, takes a photo of the stage.
// The touch gate opens when the scene has entered and stays open.
// Depends on: activities/activity_scene.h, activities/item_grid.h, activities/activity_photo.h,
// framework/screen_factory.h.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "activities/activity_photo.h"
#include "activities/activity_scene.h"
#include "activities/item_grid.h"
#include "framework/screen_factory.h"

namespace engine {
class Sprite;
}

class GamePlaySceneDressup : public activities::ActivityScene {
public:
    static constexpr const char* kScreenName = "GamePlaySceneDressup";
    static constexpr int kCategoryCount = 5;
    static constexpr const char* kVoicePrefix = "dress-up/e";
    static constexpr int kVoiceCount = 3;
    static constexpr int kDressCategory = 0;
    static constexpr int kDefaultDressTag = 2425;  // under girl1's body (tag 2428)

    static engine::RefPtr<engine::Scene> createScene() { return framework::createSceneWith<GamePlaySceneDressup>(); }
    static engine::RefPtr<GamePlaySceneDressup> create() { return framework::createScreen<GamePlaySceneDressup>(); }

    // The capture's completion (the photo flow calls it through its completion).
    void onScreenShot(bool ok, const std::string& fullPath);

    const activities::ItemGrid& getGrid() const { return m_grid; }
    engine::Sprite* getPlaceholder(int c) const { return m_placeholders[c]; }
    engine::Node* getDefaultDress() const { return m_defaultDress; }
    bool isDone(int c) const { return m_done[c]; }
    bool isCompleted() const { return m_completed; }
    const activities::ActivityPhoto* getPhoto() const { return m_photo.get(); }

protected:
    bool createActivityObjects() override;
    void onActivityEntered() override;
    bool activityTouchBegan(engine::Vec2 point) override;
    void onCameraPressed() override;
    // The hint: the first category not dressed yet; progress is the categories done.
    Hint currentHint() const override;
    int hintStep() const override;

private:
    friend struct framework::ScreenFactory;
    GamePlaySceneDressup();

    void applyItem(int c, int n);

    activities::ItemGrid m_grid;
    std::unique_ptr<activities::ActivityPhoto> m_photo;
    std::array<engine::Sprite*, kCategoryCount> m_placeholders{};  // owned by the set
    engine::Node* m_defaultDress = nullptr;                         // owned by girl1's tree
    std::array<bool, kCategoryCount> m_done{};
    bool m_completed = false;  // set once, when the completion sequence starts
};
