// Delivery order, claiming and swallowing, changes to the listener list during dispatch, and which
// listeners are live (running scene, paused, cleaned up, transitions dropping input).
#include "engine/input/event_dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/director.h"
#include "test_support/director_fixture.h"

namespace engine {
namespace {

using Phase = EventTouch::Phase;

// Each test gets a fresh fixture object, so `log` starts empty. All recorders of a test write into
// that one list, which is why a single comparison checks both who was called and in what order
// across listeners.
class DispatcherTest : public testing_support::DirectorFixture {
protected:
    EventDispatcher& dispatcher() { return Director::getInstance().getEventDispatcher(); }
    // Queues one touch and dispatches it at once, so each call is a complete delivery round, and
    // listener changes made between two calls take effect between two rounds. The false argument
    // means input is delivered normally; the dropped-input test passes true itself.
    void touch(Phase phase, int id = 1, Vec2 p = {10.0f, 10.0f}) {
        dispatcher().queueTouch(phase, id, p);
        dispatcher().dispatchQueuedEvents(false);
    }
    // A listener that writes "<name>:<phase>" into log and claims when `claim` is set.
    RefPtr<EventListenerTouchOneByOne> recorder(const std::string& name, bool claim, bool swallow = false) {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The returned claim decides whether this listener hears the rest of the touch: with
        // false, no moved, ended or cancelled entry follows in the log. The handlers capture
        // `this`, so a recorder may not be called after the fixture is gone.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        return l;
    }
    RefPtr<Node> child(Node* parent, int z = 0) {
        auto n = Node::create();
        parent->addChild(n, z);
        return n;
    }

    std::vector<std::string> log;
};

TEST_F(DispatcherTest, OrderIsNegativeFixedThenFrontMostNodeThenPositiveFixed) {
    auto d = child(m_scene, 0);  // added first, but drawn on top through its global z-order
    d->setGlobalZOrder(3.0f);
    auto a = child(m_scene, 0);
    auto c = child(a, 5);
    auto b = child(m_scene, 1);
    auto e = child(b, -1);  // drawn before its parent
    // Registration order (a, b, c, d, e, b2) differs from the expected delivery order, so a pass
    // cannot come from registration order alone. Node b gets two listeners to pin down the tie on
    // one node: the one registered first is called first.
    for (auto [name, node] : std::vector<std::pair<std::string, Node*>>{
             {"a", a}, {"b", b}, {"c", c}, {"d", d}, {"e", e}, {"b2", b}})
        dispatcher().addEventListenerWithSceneGraphPriority(recorder(name, false), node);
    // Added out of numeric order so that the dispatcher has to sort them: -5 and -1 run before the
    // scene-graph listeners, 2 and 7 after them.
    dispatcher().addEventListenerWithFixedPriority(recorder("+7", false), 7);
    dispatcher().addEventListenerWithFixedPriority(recorder("-1", false), -1);
    dispatcher().addEventListenerWithFixedPriority(recorder("+2", false), 2);
    dispatcher().addEventListenerWithFixedPriority(recorder("-5", false), -5);

    // Keys follow the same order.
    std::vector<std::string> keys;
    auto key = EventListenerKeyboard::create();
    // Also checks the key code, so a wrong key would show up as "?" in the result.
    key->onKeyReleased = [&](KeyCode k, Event*) { keys.push_back(k == KeyCode::Back ? "front" : "?"); };
    dispatcher().addEventListenerWithSceneGraphPriority(key, b);
    auto lowKey = EventListenerKeyboard::create();
    lowKey->onKeyReleased = [&](KeyCode, Event*) { keys.push_back("low"); };
    dispatcher().addEventListenerWithFixedPriority(lowKey, 1);

    touch(Phase::Began);
    dispatcher().queueKey(KeyCode::Back, false);
    dispatcher().dispatchQueuedEvents(false);

    // d leads because of its global z-order of 3. Then b's whole branch comes before a's, since b
    // has z 1 and a has z 0: e, at -1 under b, still precedes c, because c's z of 5 counts only
    // among a's children. No recorder claims the touch, so it travels the whole list.
    EXPECT_EQ(log, (std::vector<std::string>{"-5:began", "-1:began", "d:began", "b:began", "b2:began",
                                             "e:began", "c:began", "a:began", "+2:began", "+7:began"}));
    EXPECT_EQ(keys, (std::vector<std::string>{"front", "low"}));
}

// The order is found from each listener's own ancestors: a node behind its parent through a
// negative z-order deep in the tree, the scene itself (behind everything), and a z-order change
// between two taps.
TEST_F(DispatcherTest, OrderFollowsNestedNegativeZOrdersAndZOrderChanges) {
    auto a = child(m_scene, 0);
    auto a1 = child(a, 0);
    auto behind = child(a1, -2);  // behind a1, still in front of a
    auto b = child(m_scene, 0);
    for (auto [name, node] : std::vector<std::pair<std::string, Node*>>{
             {"scene", m_scene.get()}, {"a", a}, {"a1", a1}, {"behind", behind}, {"b", b}})
        dispatcher().addEventListenerWithSceneGraphPriority(recorder(name, false), node);

    touch(Phase::Began);
    // a and b share z 0, so b, added later, is in front. Within a's branch the order runs front to
    // back: a1, then its child at -2, then a, with the scene last.
    EXPECT_EQ(log, (std::vector<std::string>{"b:began", "a1:began", "behind:began", "a:began", "scene:began"}));

    log.clear();
    // Nobody claimed the touch, so ending it logs nothing, and id 1 can begin again for the second
    // tap.
    touch(Phase::Ended);
    a->setLocalZOrder(1);  // a's branch now draws over b
    touch(Phase::Began);
    EXPECT_EQ(log, (std::vector<std::string>{"a1:began", "behind:began", "a:began", "b:began", "scene:began"}));
}

// One row of the claim and swallow truth table. `lowerGetsBegan` is false just when both other
// flags are true.
struct SwallowCase {
    bool topClaims;
    bool topSwallows;
    bool lowerGetsBegan;
};

class SwallowTest : public DispatcherTest, public ::testing::WithParamInterface<SwallowCase> {};

TEST_P(SwallowTest, OnlyAClaimingSwallowingListenerStopsTheTouch) {
    const SwallowCase& c = GetParam();
    dispatcher().addEventListenerWithFixedPriority(recorder("top", c.topClaims, c.topSwallows), -1);
    // The lower listener always claims, so once it receives the began it must also receive the
    // end.
    dispatcher().addEventListenerWithFixedPriority(recorder("low", true), 1);
    touch(Phase::Began);
    touch(Phase::Ended);
    // Builds the expected log from the flags. For {true, false, true} it is top:began, low:began,
    // top:ended, low:ended; for {true, true, false} just top:began, top:ended.
    std::vector<std::string> expected{"top:began"};
    if (c.lowerGetsBegan) expected.push_back("low:began");
    if (c.topClaims) expected.push_back("top:ended");
    if (c.lowerGetsBegan) expected.push_back("low:ended");
    EXPECT_EQ(log, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SwallowTest,
                         ::testing::Values(SwallowCase{true, true, false}, SwallowCase{true, false, true},
                                           SwallowCase{false, true, true}, SwallowCase{false, false, true}),
                         [](const auto& info) {
                             // Test names must be unique within a suite; joining both flags gives
                             // four distinct names, such as ClaimedNotSwallowing.
                             return std::string(info.param.topClaims ? "Claimed" : "NotClaimed") +
                                    (info.param.topSwallows ? "Swallowing" : "NotSwallowing");
                         });

TEST_F(DispatcherTest, OnlyClaimedTouchesBringMovesAndTheEndAndTouchesAreSeparate) {
    dispatcher().addEventListenerWithFixedPriority(recorder("no", false), -1);
    auto yes = recorder("yes", true);
    Vec2 previous;
    // Replaces just the moved handler; began and ended still come from the recorder. The id in the
    // entry shows which touch the move belonged to.
    yes->onTouchMoved = [&](Touch* t, Event*) {
        previous = t->getPreviousLocation();
        log.push_back("yes:moved" + std::to_string(t->getId()));
    };
    dispatcher().addEventListenerWithFixedPriority(yes, 1);

    touch(Phase::Began, 1, {1.0f, 1.0f});
    touch(Phase::Moved, 1, {5.0f, 1.0f});
    touch(Phase::Moved, 2, {5.0f, 1.0f});  // never began: dropped
    touch(Phase::Ended, 1, {5.0f, 1.0f});
    touch(Phase::Moved, 1, {6.0f, 1.0f});  // after its end: dropped
    // The one delivered move went from (1, 1) to (5, 1), so its previous location is where the
    // touch began. Had the late move to (6, 1) been delivered, this would read (5, 1).
    EXPECT_EQ(previous, (Vec2{1.0f, 1.0f}));
    EXPECT_EQ(log, (std::vector<std::string>{"no:began", "yes:began", "yes:moved1", "yes:ended"}));
}

TEST_F(DispatcherTest, HandlersMayRemoveAndAddListeners) {
    auto lower = recorder("lower", true);
    auto top = recorder("top", true);
    RefPtr<EventListenerTouchOneByOne> added;
    // Changes the list in the middle of a delivery round: `lower` is removed before its turn and
    // so misses this touch, while `added` joins too late for it and first hears the next began.
    // Capturing by reference avoids a listener that holds a reference to itself.
    top->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("top:began");
        dispatcher().removeEventListener(lower);
        added = recorder("added", false);
        dispatcher().addEventListenerWithFixedPriority(added, 5);
        return true;
    };
    top->onTouchMoved = [&](Touch*, Event*) {
        log.push_back("top:moved");
        dispatcher().removeEventListener(top);  // itself, while it runs
    };
    dispatcher().addEventListenerWithFixedPriority(top, -1);
    dispatcher().addEventListenerWithFixedPriority(lower, 1);

    touch(Phase::Began, 1);
    touch(Phase::Moved, 1);
    // `top` claimed this touch but removed itself during the move, so the end reaches nobody.
    touch(Phase::Ended, 1);
    touch(Phase::Began, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "top:moved", "added:began"}));
    EXPECT_FALSE(top->isRegistered());
    EXPECT_FALSE(lower->isRegistered());
}

TEST_F(DispatcherTest, RemovingAllListenersInsideAHandlerStopsDeliveryAndKeepsLaterAdditions) {
    auto next = recorder("next-scene", false);
    auto first = recorder("first", true);
    // Claims the touch after wiping the list. The claim has no effect afterwards: `first` is no
    // longer registered, so the end of touch 1 is not delivered to it.
    first->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("first:began");
        dispatcher().removeAllEventListeners();
        // What a screen switch does: clear, then the new screen registers its own.
        dispatcher().addEventListenerWithFixedPriority(next, 1);
        return true;
    };
    dispatcher().addEventListenerWithFixedPriority(first, -1);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("node", true), child(m_scene));
    touch(Phase::Began, 1);
    touch(Phase::Ended, 1);
    touch(Phase::Began, 2);
    // "node" is missing although it was registered when the round started, and `next` hears touch
    // 2 but not the touch during which it was added.
    EXPECT_EQ(log, (std::vector<std::string>{"first:began", "next-scene:began"}));
    EXPECT_EQ(dispatcher().getListenerCount(), 1u);
}

TEST_F(DispatcherTest, RestoredRegistrationsComeBackInTheirOrderAndBandsAndSkipOnesAlreadyBack) {
    auto a = child(m_scene, 0);
    auto b = child(m_scene, 1);
    auto low = recorder("-1", false);
    auto onA = recorder("a", false);
    auto onB = recorder("b", false);
    auto high = recorder("+3", false);
    // Registered in an order unlike the delivery order, so the restored list has to be right in
    // its bands and not merely in its sequence.
    dispatcher().addEventListenerWithFixedPriority(high, 3);
    dispatcher().addEventListenerWithSceneGraphPriority(onA, a);
    dispatcher().addEventListenerWithFixedPriority(low, -1);
    dispatcher().addEventListenerWithSceneGraphPriority(onB, b);
    // The snapshot must be taken before the list is cleared; it is what the restore below works
    // from.
    const std::vector<EventDispatcher::Registration> saved = dispatcher().getRegistrations();
    ASSERT_EQ(saved.size(), 4u);
    dispatcher().removeAllEventListeners();
    touch(Phase::Began);
    EXPECT_TRUE(log.empty());
    dispatcher().addEventListenerWithSceneGraphPriority(onA, a);  // back already: not added twice
    dispatcher().restoreRegistrations(saved);
    EXPECT_EQ(dispatcher().getListenerCount(), 4u);
    // onA went back in before the other three, yet it is called after "-1" and "b", so restoring
    // puts each listener in its proper place instead of appending. A new id makes this a separate
    // touch from the one sent while the list was empty.
    touch(Phase::Began, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"-1:began", "b:began", "a:began", "+3:began"}));
}

TEST_F(DispatcherTest, SceneGraphListenersAreLiveOnlyWhileTheirNodeRunsUnpausedInTheRunningScene) {
    auto other = Scene::create();
    auto outside = child(other);
    // Has no parent yet: a listener may be registered on a node outside any scene and waits there
    // until the node enters the running one.
    auto inside = Node::create();
    auto paused = child(m_scene);
    auto cleaned = child(m_scene);
    auto detached = child(m_scene);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("outside", false), outside);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("inside", false), inside);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("paused", false), paused);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("cleaned", false), cleaned);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("detached", false), detached);
    paused->pause();
    cleaned->removeFromParentAndCleanup(true);
    m_scene->addChild(cleaned);  // back in the scene, but its listener ended with the clean-up
    // Without clean-up the registration survives the removal, so adding the node back is enough to
    // make its listener live again.
    detached->removeFromParentAndCleanup(false);

    touch(Phase::Began, 1);
    EXPECT_TRUE(log.empty());

    m_scene->addChild(inside);  // enters the running scene: goes live
    paused->resume();
    m_scene->addChild(detached);
    touch(Phase::Began, 2);
    // All three have z 0, so the latest added is in front: detached, then inside, then paused,
    // which never left its place among the children. "outside" stays silent because its scene is
    // not the running one.
    EXPECT_EQ(log, (std::vector<std::string>{"detached:began", "inside:began", "paused:began"}));
}

TEST_F(DispatcherTest, DroppedInputCancelsTouchesInProgressAndForgetsThem) {
    dispatcher().addEventListenerWithFixedPriority(recorder("l", true), 1);
    std::vector<KeyCode> keys;
    auto k = EventListenerKeyboard::create();
    k->onKeyPressed = [&](KeyCode key, Event*) { keys.push_back(key); };
    dispatcher().addEventListenerWithFixedPriority(k, 1);

    touch(Phase::Began, 1);
    // Both events are queued before a dispatch that drops input. They are discarded, not kept for
    // later: neither the move nor Backspace turns up after normal delivery resumes.
    dispatcher().queueTouch(Phase::Moved, 1, {20.0f, 10.0f});
    dispatcher().queueKey(KeyCode::Backspace, true);
    dispatcher().dispatchQueuedEvents(true);
    dispatcher().dispatchQueuedEvents(true);  // cancelled once only
    // The cancelled touch has been forgotten, so its end brings no "l:ended".
    touch(Phase::Ended, 1);
    dispatcher().queueKey(KeyCode::Back, true);
    dispatcher().dispatchQueuedEvents(false);
    EXPECT_EQ(log, (std::vector<std::string>{"l:began", "l:cancelled"}));
    EXPECT_EQ(keys, std::vector<KeyCode>{KeyCode::Back});
}

TEST_F(DispatcherTest, AccelerationReachesLiveListenersAndBadInputIsRefused) {
    std::vector<double> xs;
    auto a = EventListenerAcceleration::create([&](Acceleration* acc, Event*) { xs.push_back(acc->x); });
    dispatcher().addEventListenerWithSceneGraphPriority(a, child(m_scene));
    // Had this second registration been accepted, the one sample would be recorded twice and `xs`
    // would hold two values.
    dispatcher().addEventListenerWithFixedPriority(a, 3);  // already registered: refused
    // Zero is refused as a fixed priority; the fixed bands lie below and above it, with the
    // scene-graph listeners between them.
    dispatcher().addEventListenerWithFixedPriority(recorder("zero", true), 0);
    dispatcher().addEventListenerWithSceneGraphPriority(nullptr, m_scene);
    dispatcher().queueTouch(Phase::Began, 1, {NAN, 0.0f});
    dispatcher().queueAcceleration({0.5, -0.25, 1.0, 2.0});
    dispatcher().dispatchQueuedEvents(false);
    EXPECT_EQ(xs, std::vector<double>{0.5});
    // Just the first registration of `a` counts; the duplicate, the zero priority and the null
    // listener leave the count unchanged.
    EXPECT_EQ(dispatcher().getListenerCount(), 1u);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace engine
