// The skeleton's touch routing (an activity hears moves and an end only for a touch whose
// beginning it claimed) and the tool-drag helper (pick-up, following, release home, rubbing), with
// a probe activity over the eating fixtures.
#include <gtest/gtest.h>

#include "activities/activity_scene.h"
#include "activities/game_play_scene_eating.h"
#include "activities/tool_drag.h"
#include "engine/render/sprite.h"
#include "framework/screen_factory.h"
#include "test_support/activity_fixture.h"

namespace {

using testing_support::ActivityFixture;

// Claims every touch on its tool and drags it; counts what it hears.
class ProbeActivity : public activities::ActivityScene {
public:
    static constexpr const char* kScreenName = "ProbeActivity";
    static engine::RefPtr<ProbeActivity> create() { return framework::createScreen<ProbeActivity>(); }

    // began counts each beginning passed on to the activity, including those it then refuses;
    // moved and ended rise when the skeleton forwards the rest of a touch.
    int began = 0, moved = 0, ended = 0;
    engine::Node* tool = nullptr;
    // Used both to place the tool and as the home given to the drag, so the tests can compare the
    // tool's position with it.
    engine::Vec2 toolHome{200, 200};
    activities::ToolDrag drag{*this};

protected:
    bool createActivityObjects() override {
        engine::RefPtr<engine::Sprite> sprite = engine::Sprite::create("btn-home.png");
        sprite->setPosition(toolHome);
        // The set's child list keeps the sprite alive once the local reference ends; tool is a
        // plain view of it. Its order of 1 here is what makes the 5 seen during a drag a real
        // change.
        m_set->addChild(sprite, 1);
        tool = sprite.get();
        return true;
    }
    bool activityTouchBegan(engine::Vec2 point) override {
        ++began;
        // The return value is the claim. False leaves the drag untouched, and the skeleton then
        // withholds this touch's moves and its end.
        if (!tool->getBoundingBox().containsPoint(point)) return false;
        drag.pickUp(tool, toolHome, 5, "spa/face-mask.mp3");
        return true;
    }
    void activityTouchMoved(engine::Vec2 point) override {
        ++moved;
        drag.follow(point);
    }
    void activityTouchEnded(engine::Vec2) override {
        ++ended;
        drag.release();
    }

private:
    friend struct framework::ScreenFactory;
    // Hands the base the eating scene's name, while kScreenName stays the probe's own.
    ProbeActivity() : ActivityScene(GamePlaySceneEating::kScreenName) {}
};

class ActivitySceneTest : public ActivityFixture<ProbeActivity> {
protected:
    ActivitySceneTest() : ActivityFixture({.started = true}) {}
};

TEST_F(ActivitySceneTest, ATouchBegunWhileTheGateIsClosedNeverReachesTheActivity) {
    m_screen->disableTouch();
    s().down(m_screen->toolHome);
    // Opening the gate in the middle of a touch must not let the rest of it through: the activity
    // never saw the beginning, so its drag holds nothing to move.
    m_screen->enableTouch();  // the gate opens while the finger is down
    s().move({300, 300});
    s().move({320, 300});
    s().up({320, 300});
    EXPECT_EQ(m_screen->began, 0);
    EXPECT_EQ(m_screen->moved, 0);
    EXPECT_EQ(m_screen->ended, 0);
    EXPECT_EQ(m_screen->tool->getPosition(), m_screen->toolHome) << "the tool was not dragged";

    // A touch the activity does not claim gets no moves either; one it claims gets them all.
    s().down({700, 500});
    s().move({710, 500});
    s().up({710, 500});
    EXPECT_EQ(m_screen->began, 1);
    EXPECT_EQ(m_screen->moved, 0);
    EXPECT_EQ(m_screen->ended, 0);
    s().down(m_screen->toolHome);
    s().move({300, 300});
    s().cancel({300, 300});
    EXPECT_EQ(m_screen->began, 2);
    EXPECT_EQ(m_screen->moved, 1);
    EXPECT_EQ(m_screen->ended, 1) << "a cancelled touch ends like an ended one";
}

// Follows one drag from start to finish: the pick-up raises the tool and starts a looping sound,
// the move puts it at the finger, and the release lets go at once although the way home still
// takes time.
TEST_F(ActivitySceneTest, AToolFollowsTheFingerLoopsItsSoundAndGoesHomeBobbing) {
    m_screen->enableTouch();
    s().down(m_screen->toolHome);
    EXPECT_TRUE(m_screen->drag.isHolding(m_screen->tool));
    EXPECT_EQ(m_screen->tool->getLocalZOrder(), 5);
    const auto& heard = s().effects();
    const bool looping = std::any_of(heard.begin(), heard.end(),
                                     [](const testing_support::Heard& h) { return h.what == "spa/face-mask.mp3" && h.loop; });
    EXPECT_TRUE(looping);
    s().move({400, 350});
    EXPECT_EQ(m_screen->tool->getPosition(), engine::Vec2(400, 350));
    s().up({400, 350});
    EXPECT_FALSE(m_screen->drag.isHolding());
    // Time for the way home; measured any earlier, the travel itself would be taken for bobbing.
    s().advance(0.5f);
    // Home, bobbing by at most 10 px above it.
    float lowest = 1e9f, highest = -1e9f;
    // Thirty frames are sampled for the lowest and highest point. A span above 5 rules out a tool
    // that stands still, the two bounds keep it between home and 10 px above, and the 0.01 allows
    // for rounding.
    for (int f = 0; f < 30; ++f) {
        s().step();
        EXPECT_FLOAT_EQ(m_screen->tool->getPositionX(), m_screen->toolHome.x);
        lowest = std::min(lowest, m_screen->tool->getPositionY());
        highest = std::max(highest, m_screen->tool->getPositionY());
    }
    EXPECT_GE(lowest, m_screen->toolHome.y - 0.01f);
    EXPECT_GT(highest - lowest, 5.0f);
    EXPECT_LE(highest, m_screen->toolHome.y + 10.01f);
}

// One call of ToolDrag::rub: the opacity before, the signed step, whether the tool touches the
// target, then the expected opacity and result. A positive step makes the target appear, a
// negative one makes it vanish.
struct RubCase {
    int start;
    int delta;
    bool touching;
    int opacityAfter;
    activities::ToolDrag::Rub result;
};

class RubTest : public ::testing::TestWithParam<RubCase> {};

TEST_P(RubTest, OneMoveEventChangesTheOpacityByItsStepUntilTheThreshold) {
    const RubCase& c = GetParam();
    engine::RefPtr<engine::Node> target = engine::Node::create();
    // Opacity is stored in eight bits, so the start values have to lie between 0 and 255.
    target->setOpacity(static_cast<uint8_t>(c.start));
    EXPECT_EQ(activities::ToolDrag::rub(target.get(), c.delta, c.touching), c.result);
    EXPECT_EQ(target->getOpacity(), c.opacityAfter);
}

using Rub = activities::ToolDrag::Rub;
// The cases sit on both sides of each limit. Upwards, 229 + 1 = 230 still counts as Rubbed, while
// 230 + 1 = 231 jumps to 255 and is Done. Downwards, 21 - 1 = 20 is Rubbed, while 20 - 1 = 19
// drops to 0 and is Done. A limit applies in its own direction alone: 0 + 1 stays 1 and 255 - 1
// stays 254. Going down from 0 stays at 0 and does not wrap round, and a miss changes nothing.
INSTANTIATE_TEST_SUITE_P(Cases, RubTest,
                         ::testing::Values(RubCase{0, 1, true, 1, Rub::Rubbed}, RubCase{229, 1, true, 230, Rub::Rubbed},
                                           RubCase{230, 1, true, 255, Rub::Done}, RubCase{100, 1, false, 100, Rub::Missed},
                                           RubCase{255, -1, true, 254, Rub::Rubbed}, RubCase{21, -1, true, 20, Rub::Rubbed},
                                           RubCase{20, -1, true, 0, Rub::Done}, RubCase{0, -1, true, 0, Rub::Done},
                                           RubCase{50, -1, false, 50, Rub::Missed}));

}  // namespace
