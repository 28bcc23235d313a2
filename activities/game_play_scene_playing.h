// GamePlayScenePlaying: the girls by the pool wish in turn for a pool toy or a snack. A thought
// bubble over the wishing girl shows the item while her voice names it; the child taps the
// matching item, which flies to her: a toy she plays with and that floats back home, food she eats
// up. Six items ("b0" to "b5" in the set), three at a time: after the third the first three slide
// away and the other three slide in. After the sixth, girl1 swims across the pool ("girlSwim"
// running "swim.csb") and the completion sequence follows.
// The items are tap steps of the skeleton's tool-step runner (activities/tool_steps.h). The step
// index is the wished item (0 to 5, it only grows); the touch gate is open only while an item waits
// to be tapped.
// Depends on: activities/activity_scene.h, activities/tool_steps.h, framework/screen_factory.h.
#pragma once

#include <array>

#include "activities/activity_scene.h"
#include "activities/tool_steps.h"
#include "engine/actions/finite_time_action.h"
#include "framework/screen_factory.h"

namespace engine {
class Sprite;
}

class GamePlayScenePlaying : public activities::ActivityScene {
public:
    static constexpr const char* kScreenName = "GamePlayScenePlaying";
    static constexpr int kItemCount = 6;
    static constexpr int kItemsOnScreen = 3;  // items 0-2 first, then 3-5
    static constexpr const char* kSwimFile = "swim.csb";
    static constexpr const char* kWishImagePrefix = "scenePlaying/p";
    static constexpr const char* kWishSoundPrefix = "playing/e";
    static constexpr const char* kReactionPrefix = "playing/s-e";
    static constexpr const char* kToySound = "eat-1.mp3";
    static constexpr const char* kFoodSound = "eat-2.mp3";
    static constexpr float kSwimTime = 3.0f;
    static constexpr float kSwimEndX = 541.0f;
    static constexpr engine::Vec2 kGirlAfterSwim{541.0f, 232.0f};

    enum class Group { ToyForGirl1, ToyForGirl2, Food };
    struct ItemRow {
        Group group;
        int girl;              // who wished for it: 0 girl1, 1 girl2 (also whose bubble shows it)
        engine::Vec2 target;   // where a tap sends it
        float arrivalScale;    // its scale on arrival; below 0: unchanged
    };
    static const std::array<ItemRow, kItemCount> kItems;
    // Each item a tap step ("b" + n), waiting past the left edge until its three come in.
    static const std::array<activities::ToolStep, kItemCount> kSteps;

    static engine::RefPtr<engine::Scene> createScene() { return framework::createSceneWith<GamePlayScenePlaying>(); }
    static engine::RefPtr<GamePlayScenePlaying> create() { return framework::createScreen<GamePlayScenePlaying>(); }

    engine::Node* getItem(int i) const { return steps().tool(i); }
    engine::Vec2 getHomePosition(int i) const { return steps().home(i); }
    engine::Sprite* getBubble(int girl) const { return m_bubbles[girl]; }
    engine::Node* getSwimmer() const { return m_swimmer; }
    int getCurrentItem() const { return m_step; }

protected:
    bool createActivityObjects() override;
    void onActivityEntered() override;

private:
    friend struct framework::ScreenFactory;
    GamePlayScenePlaying() : ActivityScene(kScreenName) { useToolSteps(kSteps, {.toolPrefix = "b"}); }

    void pick(int item);
    engine::RefPtr<engine::FiniteTimeAction> toySequence(int item);
    engine::RefPtr<engine::FiniteTimeAction> foodSequence(int item);
    // The wish of `step` in its girl's bubble: the image, the voice line, a 0.3 s fade-in.
    void showWish(int step);
    void nextWish();
    void swapItems();
    void startFinale();

    std::array<engine::Sprite*, 2> m_bubbles{};       // "f0" over girl1, "f1" over girl2; owned by the set
    engine::Node* m_swimmer = nullptr;                // "girlSwim"; owned by the set
};
