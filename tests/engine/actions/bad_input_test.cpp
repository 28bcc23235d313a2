// Bad input to actions: zero, negative and non-finite durations finish in the first step on the end
// value; non-finite values are refused with a log line and leave the target untouched; null parts,
// zero-length repeats and bad frame times neither crash nor hang.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "test_support/director_fixture.h"

namespace engine {
namespace {

// Feeds actions the input a caller could get wrong and checks that they end, keep the node finite
// and do not stall the frame. Actions stepped by hand go through startWithTarget and then step,
// whose return value is the time the action did not use. The composition tests instead hand
// actions to a node in the running scene and let whole frames, or direct calls to the action
// manager, move them on. Log lines are counted through an observer that is shared by the whole
// process, so a counter must exist before the action under test is created.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Counts the engine's log lines while alive.
class LogCounter {
public:
    LogCounter() {
        // The comparison adds 1 for a record of kind Debug and 0 for others. The lambda holds this
        // object's address, so the counter must stay where it was built.
        Log::setObserver([this](const LogRecord& r) { m_lines += r.kind == LogRecord::Kind::Debug; });
    }
    // Clears the observer rather than restoring an earlier one, so two counters must not overlap.
    // Left in place, it would write to a dead object on the next log line.
    ~LogCounter() { Log::setObserver(nullptr); }
    int lines() const { return m_lines; }

private:
    int m_lines = 0;
};

class Durations : public ::testing::TestWithParam<float> {};

TEST_P(Durations, FinishInTheFirstStepOnTheEndValueAndHandBackTheStep) {
    RefPtr<Node> node = Node::create();
    RefPtr<FiniteTimeAction> move = MoveTo::create(GetParam(), {30.0f, 40.0f});
    // The bad duration is already turned into 0 by create, before the action has a target.
    EXPECT_EQ(move->getDuration(), 0.0f);
    move->startWithTarget(node);
    // With a duration of 0 nothing of the step is used, so all 0.25 s come back for whatever
    // follows.
    EXPECT_FLOAT_EQ(move->step(0.25f), 0.25f);
    EXPECT_TRUE(move->isDone());
    EXPECT_EQ(node->getPosition(), (Vec2{30.0f, 40.0f}));

    // Inside a sequence the next part gets the whole step.
    RefPtr<Node> other = Node::create();
    RefPtr<Sequence> seq = Sequence::create(ScaleTo::create(GetParam(), 2.0f), MoveBy::create(1.0f, {10.0f, 0.0f}));
    seq->startWithTarget(other);
    seq->step(0.5f);
    EXPECT_EQ(other->getScale(), 2.0f);
    // The scaling used none of the 0.5 s, so the move is halfway through its 1 s: 5 of 10.
    EXPECT_FLOAT_EQ(other->getPositionX(), 5.0f);
}

INSTANTIATE_TEST_SUITE_P(ZeroNegativeNonFinite, Durations, ::testing::Values(0.0f, -1.0f, kNaN, kInf, -kInf),
                         [](const auto& info) -> std::string {
                             const float d = info.param;
                             // NaN has to be tested first: it compares unequal to 0 and would fall
                             // through to "Negative", a name -1 already has. Test names must be
                             // unique within a suite.
                             if (std::isnan(d)) return "NaN";
                             if (std::isinf(d)) return d > 0.0f ? "Infinity" : "MinusInfinity";
                             return d == 0.0f ? "Zero" : "Negative";
                         });

struct RejectCase {
    std::string name;
    // A factory rather than a finished action, because the parameters are built at registration.
    // The refusal and its log line have to happen inside the test, while the counter listens.
    std::function<RefPtr<FiniteTimeAction>()> make;
};

// GoogleTest finds this by argument-dependent look-up and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }

class NonFiniteValues : public ::testing::TestWithParam<RejectCase> {};

TEST_P(NonFiniteValues, AreRefusedWithALogLineAndChangeNothing) {
    LogCounter log;
    RefPtr<FiniteTimeAction> action = GetParam().make();
    EXPECT_GE(log.lines(), 1);
    EXPECT_TRUE(action->isRejected());
    EXPECT_EQ(action->getDuration(), 0.0f);

    RefPtr<Node> node = Node::create();
    // Values other than 0 and 1, so that a refused action which resets the node shows up as well
    // as one that writes NaN.
    node->setPosition(1.0f, 2.0f);
    node->setScale(1.5f);
    node->setRotation(10.0f);
    // Alone, and eased inside a sequence: either way the node keeps its finite values.
    action->startWithTarget(node);
    action->step(0.5f);
    EXPECT_TRUE(action->isDone());
    // The clone has to stay refused too, and the easing must not turn its zero length into a bad
    // value. The 1 s step runs past the 0.1 s delay, so the whole sequence is played.
    RefPtr<Sequence> seq = Sequence::create(EaseElasticInOut::create(action->cloneFinite()), DelayTime::create(0.1f));
    seq->startWithTarget(node);
    seq->step(1.0f);
    EXPECT_EQ(node->getPosition(), (Vec2{1.0f, 2.0f}));
    EXPECT_EQ(node->getScaleX(), 1.5f);
    EXPECT_EQ(node->getScaleY(), 1.5f);
    EXPECT_EQ(node->getRotation(), 10.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, NonFiniteValues,
    ::testing::Values(RejectCase{"MoveTo", [] { return MoveTo::create(1.0f, {kNaN, 0.0f}); }},
                      RejectCase{"MoveBy", [] { return MoveBy::create(1.0f, {0.0f, kInf}); }},
                      RejectCase{"ScaleTo", [] { return ScaleTo::create(1.0f, kNaN); }},
                      RejectCase{"ScaleBy", [] { return ScaleBy::create(1.0f, 1.0f, -kInf); }},
                      RejectCase{"RotateTo", [] { return RotateTo::create(1.0f, kInf); }},
                      RejectCase{"RotateBy", [] { return RotateBy::create(1.0f, kNaN); }},
                      RejectCase{"Place", [] { return Place::create({kNaN, kNaN}); }},
                      RejectCase{"ProgressTo", [] { return ProgressTo::create(1.0f, kNaN); }},
                      RejectCase{"TweenFloat", [] {
                          // A tween writes to its call-back and not to the node, so the node
                          // checks below could not notice a bad value. The call-back checks each
                          // value it gets instead.
                          return TweenFloat::create(1.0f, 0.0f, kInf, [](float v) { EXPECT_TRUE(std::isfinite(v)); });
                      }}),
    [](const auto& info) { return info.param.name; });

using BadComposition = testing_support::DirectorFixture;

TEST_F(BadComposition, NullAndEmptyPartsAreHarmless) {
    LogCounter log;
    RefPtr<Node> node = addNode();
    int calls = 0;
    // Null parts at both ends must not swallow the call between them, which is why calls ends at
    // 1.
    node->runAction(Sequence::create(nullptr, CallFunc::create([&] { ++calls; }), nullptr));
    node->runAction(Sequence::create(Sequence::Parts{}));
    node->runAction(Spawn::create(nullptr, MoveBy::create(0.1f, {1.0f, 0.0f})));
    node->runAction(Repeat::create(nullptr, 5));
    // Zero repeats must not move the node: x ends at 1 from the spawn alone, where a single run of
    // this move would make it 2.
    node->runAction(Repeat::create(MoveBy::create(0.1f, {1.0f, 0.0f}), 0));
    node->runAction(EaseBounceInOut::create(nullptr));
    node->runAction(CallFunc::create(nullptr));
    node->runAction(Animate::create({}));
    node->runAction(ProgressTo::create(0.1f, 50.0f));  // a plain node has no percentage
    node->runAction(nullptr);
    Action* forever = node->runAction(RepeatForever::create(nullptr));
    // Five frames of 1/30 s are about 0.17 s, enough for the 0.1 s actions to end.
    frames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);  // only the empty repeat-forever remains
    EXPECT_EQ(node->getActionByTag(Action::kInvalidTag), forever);
    EXPECT_GE(log.lines(), 5);
}

TEST_F(BadComposition, ZeroLengthRepeatsDoNotHang) {
    RefPtr<Node> node = addNode();
    int forever = 0, repeated = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++forever; })));
    // A frame of 1/30 s would hold some 33 million cycles of this delay, so playing each one would
    // stall the frame.
    node->runAction(RepeatForever::create(DelayTime::create(1e-9f)));
    // The largest 32-bit count of a part that takes no time: without a cap, one step would make
    // over four billion calls.
    node->runAction(Repeat::create(CallFunc::create([&] { ++repeated; }), 0xffffffffu));
    frames(3);
    EXPECT_EQ(forever, 3);  // once per frame
    EXPECT_EQ(repeated, static_cast<int>(Repeat::kMaxTimes));
}

TEST_F(BadComposition, BadFrameTimesCountAsZero) {
    RefPtr<Node> node = addNode();
    node->runAction(MoveBy::create(1.0f, {10.0f, 0.0f}));
    ActionManager& manager = Director::getInstance().getActionManager();
    // Calls the manager directly, so the exact bad values reach it. Had infinity counted as time,
    // the move would already be over at x = 10, and NaN would have spoilt its elapsed time.
    manager.update(kNaN);
    manager.update(-1.0f);
    manager.update(kInf);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    manager.update(0.5f);
    // Half of the 1 s move, so the three bad updates left no trace in its clock.
    EXPECT_FLOAT_EQ(node->getPositionX(), 5.0f);
}

TEST_F(BadComposition, BadElasticPeriodUsesTheDefault) {
    // NaN and negative periods give 0.3, while a usable one such as 0.45 is kept as passed.
    EXPECT_FLOAT_EQ(EaseElasticInOut::create(DelayTime::create(1.0f), kNaN)->getPeriod(), 0.3f);
    EXPECT_FLOAT_EQ(EaseElasticInOut::create(DelayTime::create(1.0f), -2.0f)->getPeriod(), 0.3f);
    EXPECT_FLOAT_EQ(EaseElasticInOut::create(DelayTime::create(1.0f), 0.45f)->getPeriod(), 0.45f);
}

TEST_F(BadComposition, AnimateRefusesBadFrameDelays) {
    RefPtr<Node> node = addNode();
    // The trailing underscore keeps the vector from hiding the fixture's frames(), which is called
    // below.
    std::vector<AnimationFrame> frames_{{[](Node* n) { n->setTag(1); }, kNaN},
                                        {[](Node* n) { n->setTag(2); }, -3.0f},
                                        {[](Node* n) { n->setTag(3); }, 0.1f}};
    RefPtr<Animate> animate = Animate::create(frames_);
    // NaN and -3 each count as 0, so the total is 0 + 0 + 0.1.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.1f);
    node->runAction(animate);
    frames(1);
    EXPECT_EQ(node->getTag(), 3);  // the zero-length frames are passed at once
}

}  // namespace
}  // namespace engine
