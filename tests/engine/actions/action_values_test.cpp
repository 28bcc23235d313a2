// Every action and ease, driven by hand: the value at the start, half-way and at the end, and that
// the final step is done and hands back the time past the end.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/actions.h"
#include "engine/node/node.h"

namespace engine {
namespace {

// A node with a percentage, as the progress bar widget has.
class PercentNode : public Node, public ProgressTarget {
public:
    static RefPtr<PercentNode> create() { return RefPtr<PercentNode>(new PercentNode); }
    void setPercentage(float p) override { m_percent = p; }
    float getPercentage() const override { return m_percent; }

private:
    // ProgressTo reads this as its starting value: from 20 to 80 the half-way value is 50.
    float m_percent = 20.0f;
};

using Values = std::vector<float>;
// The tween hands its value to a call-back, not to the node, so it has to be kept outside the
// node. It outlives one run, which is why the case's setUp puts it back to -1.
float g_tweened = 0.0f;  // written by the TweenFloat case

// One row of the table. The test applies setUp to a fresh node, builds the action with make, and
// uses read to turn the property under test into floats, so a single test body can compare
// positions, colours, flags and tags alike.
struct ValueCase {
    std::string name;
    std::function<RefPtr<FiniteTimeAction>()> make;  // duration 1 s, or 0 for instants
    std::function<void(Node&)> setUp;
    std::function<Values(Node&)> read;
    // start is read after startWithTarget but before any step, middle after 0.5 s and end once the
    // action is done. For instants the middle is not compared, because the test returns after
    // their first step.
    Values start, middle, end;
};

Values position(Node& n) { return {n.getPositionX(), n.getPositionY()}; }
Values scale(Node& n) { return {n.getScaleX(), n.getScaleY()}; }
Values rotation(Node& n) { return {n.getRotation()}; }
// Opacity and colour hold whole numbers, so the expected values include the rounding: half of 255
// is 127.5 and the fades expect 128.
Values opacity(Node& n) { return {float(n.getOpacity())}; }
Values color(Node& n) { return {float(n.getColor().r), float(n.getColor().g), float(n.getColor().b)}; }
Values visible(Node& n) { return {n.isVisible() ? 1.0f : 0.0f}; }
Values tag(Node& n) { return {float(n.getTag())}; }
// A cast to a reference throws std::bad_cast when the node is of another type, so this reader
// works only on a PercentNode.
Values percent(Node& n) { return {dynamic_cast<PercentNode&>(n).getPercentage()}; }
// Leaves the new node at its defaults, which the rows using it take as their start: position 0,
// scale 1, opacity 255, white, visible, tag -1.
auto none = [](Node&) {};
// The returned lambda copies x and y, since it runs long after this call has returned.
auto at = [](float x, float y) { return [=](Node& n) { n.setPosition(x, y); }; };
// Inner action shared by the ease rows. It covers 0 to 100, so x reads directly as a percentage of
// the curve.
RefPtr<FiniteTimeAction> moveTo100() { return MoveTo::create(1.0f, {100.0f, 0.0f}); }

// Some rows need working out. RotateToShortWayRound goes from 350 to 90 by turning +100 and not
// -260, so half-way is 400, read back as 40. RotateBy is not wrapped: 30 - 45 stays -15. ScaleBy
// multiplies the node's own scale: 1.5 times 2 ends at 3, with 2.25 half-way. TintByClamps adds
// 300 to a blue of 0, passing 150 and stopping at 255. The EaseBackOut middle lies beyond the
// target because that curve overshoots.
std::vector<ValueCase> valueCases() {
    return {
        {"MoveTo", [] { return MoveTo::create(1.0f, {100.0f, 50.0f}); }, none, position, {0, 0}, {50, 25}, {100, 50}},
        {"MoveBy", [] { return MoveBy::create(1.0f, {10.0f, -20.0f}); }, at(5, 5), position, {5, 5}, {10, -5}, {15, -15}},
        {"ScaleToUniform", [] { return ScaleTo::create(1.0f, 3.0f); }, none, scale, {1, 1}, {2, 2}, {3, 3}},
        {"ScaleToXY", [] { return ScaleTo::create(1.0f, 2.0f, 0.0f); }, none, scale, {1, 1}, {1.5f, 0.5f}, {2, 0}},
        {"ScaleByUniform", [] { return ScaleBy::create(1.0f, 2.0f); },
         [](Node& n) { n.setScale(1.5f); }, scale, {1.5f, 1.5f}, {2.25f, 2.25f}, {3, 3}},
        {"ScaleByXY", [] { return ScaleBy::create(1.0f, 3.0f, 0.5f); }, none, scale, {1, 1}, {2, 0.75f}, {3, 0.5f}},
        {"RotateTo", [] { return RotateTo::create(1.0f, 90.0f); }, none, rotation, {0}, {45}, {90}},
        {"RotateToShortWayRound", [] { return RotateTo::create(1.0f, 90.0f); },
         [](Node& n) { n.setRotation(350.0f); }, rotation, {350}, {40}, {90}},
        {"RotateBy", [] { return RotateBy::create(1.0f, -90.0f); },
         [](Node& n) { n.setRotation(30.0f); }, rotation, {30}, {-15}, {-60}},
        {"FadeIn", [] { return FadeIn::create(1.0f); }, [](Node& n) { n.setOpacity(0); }, opacity, {0}, {128}, {255}},
        {"FadeOut", [] { return FadeOut::create(1.0f); }, none, opacity, {255}, {128}, {0}},
        {"FadeTo", [] { return FadeTo::create(1.0f, 100); }, [](Node& n) { n.setOpacity(200); }, opacity,
         {200}, {150}, {100}},
        {"TintTo", [] { return TintTo::create(1.0f, Color3B{0, 100, 255}); }, none, color, {255, 255, 255},
         {128, 178, 255}, {0, 100, 255}},
        {"TintByClamps", [] { return TintBy::create(1.0f, -100, 50, 300); },
         [](Node& n) { n.setColor({200, 100, 0}); }, color, {200, 100, 0}, {150, 125, 150}, {100, 150, 255}},
        {"DelayTime", [] { return DelayTime::create(1.0f); }, at(3, 4), position, {3, 4}, {3, 4}, {3, 4}},
        {"ProgressTo", [] { return ProgressTo::create(1.0f, 80.0f); }, none, percent, {20}, {50}, {80}},
        {"TweenFloat", [] { return TweenFloat::create(1.0f, 0.0f, 10.0f, [](float v) { g_tweened = v; }); },
         [](Node&) { g_tweened = -1.0f; }, [](Node&) { return Values{g_tweened}; }, {-1}, {5}, {10}},
        {"Animate", [] {
             // Four frames of 0.25 s make 1 s. At 0.5 s frame 2 begins, and the end holds the last
             // frame, 3. The start is still -1, so frame 0 must not be applied before the first
             // step.
             std::vector<std::function<void(Node*)>> frames;
             // Capturing i by value gives each frame its own index; by reference they would all
             // refer to a loop variable that is gone.
             for (int i = 0; i < 4; ++i) frames.push_back([i](Node* n) { n->setTag(i); });
             return Animate::create(0.25f, frames);
         }, none, tag, {-1}, {2}, {3}},
        {"Show", [] { return Show::create(); }, [](Node& n) { n.setVisible(false); }, visible, {0}, {1}, {1}},
        {"Hide", [] { return Hide::create(); }, none, visible, {1}, {0}, {0}},
        {"Place", [] { return Place::create({7.0f, 8.0f}); }, none, position, {0, 0}, {7, 8}, {7, 8}},
        {"CallFuncN", [] { return CallFuncN::create([](Node* n) { n->setTag(n->getTag() + 10); }); }, none, tag,
         {-1}, {9}, {9}},
        // Eases over MoveTo(1, (100, 0)): the middle is 100 * curve(0.5).
        {"EaseCubicIn", [] { return EaseCubicActionIn::create(moveTo100()); }, none, position, {0, 0}, {12.5f, 0}, {100, 0}},
        {"EaseCubicOut", [] { return EaseCubicActionOut::create(moveTo100()); }, none, position, {0, 0}, {87.5f, 0}, {100, 0}},
        {"EaseCubicInOut", [] { return EaseCubicActionInOut::create(moveTo100()); }, none, position, {0, 0}, {50, 0}, {100, 0}},
        {"EaseBackOut", [] { return EaseBackOut::create(moveTo100()); }, none, position, {0, 0}, {108.76975f, 0}, {100, 0}},
        {"EaseBounceInOut", [] { return EaseBounceInOut::create(moveTo100()); }, none, position, {0, 0}, {50, 0}, {100, 0}},
        {"EaseElasticInOut", [] { return EaseElasticInOut::create(moveTo100()); }, none, position, {0, 0}, {50, 0}, {100, 0}},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ValueCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class ActionValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ActionValues, StartMiddleEnd) {
    const ValueCase& c = GetParam();
    // The node type is chosen by the row's name, so renaming the ProgressTo row would give it a
    // plain node and make the percent reader throw. The explicit conversion gives both branches
    // the same type.
    RefPtr<Node> node = c.name == "ProgressTo" ? RefPtr<Node>(PercentNode::create()) : Node::create();
    // Set-up comes before startWithTarget so that the action starts from these values. The check
    // that follows then shows that starting alone changes nothing.
    c.setUp(*node);
    RefPtr<FiniteTimeAction> action = c.make();
    action->startWithTarget(node);

    // A failed ASSERT leaves only this lambda, not the test. It still stops the loop below from
    // indexing past the shorter list.
    auto expectValues = [&](const Values& expected, const char* when) {
        const Values got = c.read(*node);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-4f) << when << " [" << i << "]";
    };
    expectValues(c.start, "start");
    if (action->getDuration() == 0.0f) {
        // An instant acts in its first step and hands the whole step back.
        EXPECT_FLOAT_EQ(action->step(0.5f), 0.5f);
        EXPECT_TRUE(action->isDone());
        expectValues(c.end, "end");
        return;
    }
    // Half of the 1 s duration uses up the whole step, so nothing is handed back.
    EXPECT_EQ(action->step(0.5f), 0.0f);
    EXPECT_FALSE(action->isDone());
    expectValues(c.middle, "middle");
    // This brings the total to 1.25 s of a 1 s action, so 0.25 s is left over for whatever
    // follows.
    EXPECT_NEAR(action->step(0.75f), 0.25f, 1e-6f);
    EXPECT_TRUE(action->isDone());
    expectValues(c.end, "end");
    // The end values are exact, not merely near.
    const Values got = c.read(*node);
    // An x of 99.99995 would pass the check above but fails here.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], c.end[i]) << "exact end [" << i << "]";

    // A clone is a fresh copy that runs the same way from the same start.
    RefPtr<Node> other = c.name == "ProgressTo" ? RefPtr<Node>(PercentNode::create()) : Node::create();
    // Needed for the tween as well: its global still holds 10 from the first run and must go back
    // to -1.
    c.setUp(*other);
    // The original has already finished, so this also shows that a clone takes over neither its
    // elapsed time nor its done state.
    RefPtr<Action> copy = action->clone();
    copy->startWithTarget(other);
    copy->step(0.5f);
    const Values mid = c.read(*other);
    for (size_t i = 0; i < mid.size(); ++i) EXPECT_NEAR(mid[i], c.middle[i], 1e-4f) << "clone middle [" << i << "]";
}

// The row names become part of the test names, so they must be unique and made of characters
// GoogleTest accepts, such as letters and digits.
INSTANTIATE_TEST_SUITE_P(AllActions, ActionValues, ::testing::ValuesIn(valueCases()),
                         [](const auto& info) { return info.param.name; });

// Checks a bare curve at a single t, with no action or node around it, so a wrong curve can be
// told from a wrong ease action.
struct CurveCase {
    std::string name;
    std::function<float(float)> curve;
    float t;
    float expected;
    float tolerance;  // 0: must be exact
};

std::vector<CurveCase> curveCases() {
    using namespace ease;
    // The table's curves take t alone, so the second argument is fixed here. Only the end points
    // are checked with it, as they must not depend on the period.
    auto elastic45 = [](float t) { return elasticInOut(t, 0.45f); };
    return {
        {"CubicInStart", cubicIn, 0.0f, 0.0f, 0.0f},
        {"CubicInMiddle", cubicIn, 0.5f, 0.125f, 1e-6f},
        {"CubicInEnd", cubicIn, 1.0f, 1.0f, 0.0f},
        {"CubicOutMiddle", cubicOut, 0.5f, 0.875f, 1e-6f},
        {"CubicOutEnd", cubicOut, 1.0f, 1.0f, 0.0f},
        {"CubicInOutQuarter", cubicInOut, 0.25f, 0.0625f, 1e-6f},
        {"CubicInOutMiddle", cubicInOut, 0.5f, 0.5f, 1e-6f},
        {"CubicInOutThreeQuarters", cubicInOut, 0.75f, 0.9375f, 1e-6f},
        {"CubicInOutEnd", cubicInOut, 1.0f, 1.0f, 0.0f},
        {"BackOutStart", backOut, 0.0f, 0.0f, 1e-6f},
        {"BackOutOvershootsNear07", backOut, 0.7f, 1.0801995f, 1e-5f},
        {"BackOutEnd", backOut, 1.0f, 1.0f, 0.0f},
        {"BounceOutFirstLanding", bounceOut, 1.0f / 2.75f, 1.0f, 1e-5f},
        {"BounceOutSecondArc", bounceOut, 0.5f, 0.765625f, 1e-5f},
        {"BounceInOutStart", bounceInOut, 0.0f, 0.0f, 0.0f},
        {"BounceInOutQuarter", bounceInOut, 0.25f, 0.1171875f, 1e-5f},
        {"BounceInOutMiddle", bounceInOut, 0.5f, 0.5f, 0.0f},
        {"BounceInOutThreeQuarters", bounceInOut, 0.75f, 0.8828125f, 1e-5f},
        {"BounceInOutEnd", bounceInOut, 1.0f, 1.0f, 0.0f},
        {"ElasticInOutStart", [](float t) { return elasticInOut(t); }, 0.0f, 0.0f, 0.0f},
        {"ElasticInOutDipsBelowZero", [](float t) { return elasticInOut(t); }, 0.25f, -0.0078125f, 1e-6f},
        {"ElasticInOutMiddle", [](float t) { return elasticInOut(t); }, 0.5f, 0.5f, 1e-6f},
        {"ElasticInOutRisesAboveOne", [](float t) { return elasticInOut(t); }, 0.75f, 1.0078125f, 1e-6f},
        {"ElasticInOutEnd", [](float t) { return elasticInOut(t); }, 1.0f, 1.0f, 0.0f},
        {"ElasticPeriodStart", elastic45, 0.0f, 0.0f, 0.0f},
        {"ElasticPeriodEnd", elastic45, 1.0f, 1.0f, 0.0f},
    };
}

void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

class EaseCurves : public ::testing::TestWithParam<CurveCase> {};

TEST_P(EaseCurves, ValueAtT) {
    const CurveCase& c = GetParam();
    const float got = c.curve(c.t);
    // The rows at t = 1 all have tolerance 0: an ease that ended a hair off 1 would leave its
    // target a hair off the exact end value that ActionValues demands.
    if (c.tolerance == 0.0f) EXPECT_EQ(got, c.expected);
    else EXPECT_NEAR(got, c.expected, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Standard, EaseCurves, ::testing::ValuesIn(curveCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace engine
