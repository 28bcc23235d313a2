// Dispatch of received answers: first match only, one-shot delivery in a later frame, never
// inside the send, never to a stopped or destroyed target; and the converted data it carries.
#include <functional>

#include <gtest/gtest.h>

#include "bridge/message_names.h"
#include "bridge/send_message_with_params.h"
#include "bridge_fixture.h"
#include "engine/actions/action.h"

namespace bridge::test {
namespace {

using engine::Value;
using engine::ValueMap;

const std::string kAnswer = R"({"calling_method_name":"returnFromAD"})";

// Runs a function in its first step: something that happens inside a frame's action update.
class RunOnceAction : public engine::Action {
public:
    explicit RunOnceAction(std::function<void()> fn) : m_fn(std::move(fn)) {}
    float step(float dt) override {
        if (!m_done) {
            m_done = true;
            m_fn();
        }
        return dt;
    }
    bool isDone() const override { return m_done; }
    engine::RefPtr<engine::Action> clone() const override { return engine::makeRef<RunOnceAction>(m_fn); }

private:
    std::function<void()> m_fn;
    bool m_done = false;
};

TEST_F(BridgeTest, AnswerGivenInsideTheSendArrivesInTheNextFrameOnce) {
    auto target = addReceiver();
    NDKHelper::AddSelector(msg::kGroupAdSelectors, msg::kReturnFromAD, &Receiver::onFirst, target.get());
    transport->setOnSend([](const std::string&) { NDKHelper::receiveFromJava(kAnswer); });

    SendMessageWithParams(msg::kRequestAdMobInterstitial, nullptr);
    EXPECT_TRUE(target->calls.empty());
    frame();
    ASSERT_EQ(target->calls.size(), 1u);
    EXPECT_EQ(target->calls[0].frame, 1u);
    EXPECT_EQ(target->calls[0].sender, target.get());
    EXPECT_FALSE(target->calls[0].data.has_value());  // no parameters: a null data pointer
    frame();
    frame();
    EXPECT_EQ(target->calls.size(), 1u);
}

TEST_F(BridgeTest, AnswerArrivingDuringAFrameWaitsForTheNextOne) {
    // The sender's actions are stepped before the target's in every frame, and the target already
    // has an action running, so the answer's action joins a list that is still to be stepped in
    // this very frame: only the bridge's own frame guard holds it back.
    auto sender = addReceiver();
    auto target = addReceiver();
    sender->runAction(engine::makeRef<RunOnceAction>([] { NDKHelper::receiveFromJava(kAnswer); }));
    target->runAction(engine::makeRef<RunOnceAction>([] {}));
    NDKHelper::AddSelector(msg::kGroupAdSelectors, msg::kReturnFromAD, &Receiver::onFirst, target.get());
    frame();
    EXPECT_TRUE(target->calls.empty());
    frame();
    ASSERT_EQ(target->calls.size(), 1u);
    EXPECT_EQ(target->calls[0].frame, 2u);
}

TEST_F(BridgeTest, OnlyTheFirstRecordWithTheNameIsCalled) {
    auto a = addReceiver();
    auto b = addReceiver();
    NDKHelper::AddSelector("g1", "other", &Receiver::onSecond, b.get());
    NDKHelper::AddSelector("g1", msg::kOnCloseReturn, &Receiver::onFirst, a.get());
    NDKHelper::AddSelector("g2", msg::kOnCloseReturn, &Receiver::onSecond, b.get());
    NDKHelper::receiveFromJava(R"({"calling_method_name":"onCloseReturn"})");
    NDKHelper::receiveFromJava(R"({"calling_method_name":"OnCloseReturn"})");  // case matters
    NDKHelper::receiveFromJava(R"({"calling_method_name":"nobodyListens"})");
    frame();
    ASSERT_EQ(a->calls.size(), 1u);
    EXPECT_EQ(a->calls[0].selector, "first");
    EXPECT_TRUE(b->calls.empty());
    EXPECT_TRUE(log.empty());  // an unknown name is ignored without a word
}

TEST_F(BridgeTest, SelectorReceivesTheConvertedParameters) {
    auto target = addReceiver();
    NDKHelper::AddSelector("g", "answer", &Receiver::onFirst, target.get());
    NDKHelper::receiveFromJava(
        R"({"calling_method_name":"answer","calling_method_params":{"n":42,"r":2.5,"t":true,"f":false,"z":null,"s":"x","a":[1,null]}})");
    NDKHelper::receiveFromJava(R"({"calling_method_name":"answer","calling_method_params":"plain"})");
    NDKHelper::receiveFromJava(R"({"calling_method_name":"answer","calling_method_params":null})");
    frame();
    ASSERT_EQ(target->calls.size(), 3u);
    EXPECT_EQ(target->calls[0].data, Value(ValueMap{{"n", Value("42")},
                                                    {"r", Value("2.5")},
                                                    {"t", Value("1")},
                                                    {"f", Value("0")},
                                                    {"s", Value("x")},
                                                    {"a", Value(engine::ValueVector{Value("1")})}}));
    EXPECT_EQ(target->calls[1].data, Value("plain"));
    EXPECT_FALSE(target->calls[2].data.has_value());
}

enum class Stop { StopAllActions, RemoveWithCleanup, PauseThenCleanup };

class StoppedTarget : public BridgeTest, public ::testing::WithParamInterface<Stop> {};

TEST_P(StoppedTarget, IsNeverReached) {
    auto target = addReceiver();
    NDKHelper::AddSelector("g", "answer", &Receiver::onFirst, target.get());
    NDKHelper::receiveFromJava(R"({"calling_method_name":"answer"})");
    switch (GetParam()) {
        case Stop::StopAllActions: target->stopAllActions(); break;
        case Stop::RemoveWithCleanup: target->removeFromParentAndCleanup(true); break;
        case Stop::PauseThenCleanup: target->pause(); target->cleanup(); break;
    }
    if (!target->getParent()) scene->addChild(target);  // back in the running scene: still nothing
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_TRUE(target->calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Bridge, StoppedTarget,
                         ::testing::Values(Stop::StopAllActions, Stop::RemoveWithCleanup, Stop::PauseThenCleanup),
                         [](const auto& info) -> std::string {
                             switch (info.param) {
                                 case Stop::StopAllActions: return "StopAllActions";
                                 case Stop::RemoveWithCleanup: return "RemoveWithCleanup";
                                 case Stop::PauseThenCleanup: return "PauseThenCleanup";
                             }
                             return "Unknown";
                         });

// A receiver that counts its calls outside itself, so a call that reaches it after its end is
// still seen.
class CountingReceiver : public engine::Node {
public:
    static inline int reached = 0;
    void onAnswer(engine::Node*, const engine::Value*) { ++reached; }
};

TEST_F(BridgeTest, DestroyedTargetIsNeverReached) {
    CountingReceiver::reached = 0;
    // Destroyed before the answer arrives: the record reads as empty.
    engine::WeakRef<CountingReceiver> gone;
    {
        engine::RefPtr<CountingReceiver> target(new CountingReceiver);
        scene->addChild(target);
        gone.reset(target.get());
        NDKHelper::AddSelector("g", "answer", &CountingReceiver::onAnswer, target.get());
        target->removeFromParent();
    }
    ASSERT_TRUE(gone.expired());
    ASSERT_EQ(NDKHelper::getSelectorList().size(), 1u);
    EXPECT_EQ(NDKHelper::getSelectorList()[0].getTarget(), nullptr);
    NDKHelper::receiveFromJava(R"({"calling_method_name":"answer"})");
    frame();
    EXPECT_EQ(CountingReceiver::reached, 0);

    // Destroyed between the answer and the next frame: its pending call goes with it.
    engine::WeakRef<CountingReceiver> later;
    {
        engine::RefPtr<CountingReceiver> target(new CountingReceiver);
        scene->addChild(target);
        later.reset(target.get());
        NDKHelper::RemoveSelectorsInGroup("g");
        NDKHelper::AddSelector("g", "answer", &CountingReceiver::onAnswer, target.get());
        NDKHelper::receiveFromJava(R"({"calling_method_name":"answer"})");
        target->removeFromParent();
    }
    EXPECT_TRUE(later.expired()) << "the pending call keeps its target alive";
    frame();
    frame();
    EXPECT_EQ(CountingReceiver::reached, 0);
}

TEST_F(BridgeTest, TargetOutsideTheRunningSceneWaitsUntilItEnters) {
    auto target = Receiver::create();
    NDKHelper::AddSelector("g", "answer", &Receiver::onFirst, target.get());
    NDKHelper::receiveFromJava(R"({"calling_method_name":"answer"})");
    frame();
    EXPECT_TRUE(target->calls.empty());
    scene->addChild(target);
    frame();
    EXPECT_EQ(target->calls.size(), 1u);
}

}  // namespace
}  // namespace bridge::test
