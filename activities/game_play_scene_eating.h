// GamePlaySceneEating: the first activity. Six food and drink items ("btn0" to "btn5" in the set)
// stand around the two girls; the current item bobs, and a tap on it feeds it to a girl (it flies
// to her, she chews, it shrinks away) or, for the coconut drink (item 3), empties the drink and
// brings the coconut back. After the sixth item two popups speak in turn, then the completion
// sequence runs. The items are tap steps of the skeleton's tool-step runner (activities/tool_steps.h),
// whose tap keeps the girls' eyes where they look. The step index is the current item (6: all
// done); the touch gate is closed while the scene enters and during every feeding.
// Depends on: activities/activity_scene.h, activities/tool_steps.h, framework/screen_factory.h.
#pragma once

#include <array>

#include "activities/activity_scene.h"
#include "activities/tool_steps.h"
#include "engine/actions/finite_time_action.h"
#include "framework/screen_factory.h"

class GamePlaySceneEating : public activities::ActivityScene {
public:
    static constexpr const char* kScreenName = "GamePlaySceneEating";
    static constexpr int kItemCount = 6;
    static constexpr int kCoconut = 3;

    struct ItemRow {
        engine::Vec2 target;    // where a tap sends it
        int girl;               // whose timeline plays "eating"; -1: none (the drink)
    };
    static const std::array<ItemRow, kItemCount> kItems;
    // Each item a tap step, waiting past its edge until the scene has entered.
    static const std::array<activities::ToolStep, kItemCount> kSteps;

    static engine::RefPtr<engine::Scene> createScene() { return framework::createSceneWith<GamePlaySceneEating>(); }
    static engine::RefPtr<GamePlaySceneEating> create() { return framework::createScreen<GamePlaySceneEating>(); }

    engine::Node* getItem(int i) const { return steps().tool(i); }
    engine::Vec2 getHomePosition(int i) const { return steps().home(i); }
    int getCurrentItem() const { return m_step; }

protected:
    bool createActivityObjects() override;
    void onActivityEntered() override;

private:
    friend struct framework::ScreenFactory;
    GamePlaySceneEating() : ActivityScene(kScreenName) { useToolSteps(kSteps, {.tapCalmsEyes = false}); }

    void feed(int item);
    void serveDrink(int item);
    void startEating(int item);
    // The item is done: the girls stop chewing and the next item (or the finale) follows.
    void finishItem(bool voice);
    void startFinale();
    engine::RefPtr<engine::FiniteTimeAction> popupSequence(const char* popup, const char* sound);
};
