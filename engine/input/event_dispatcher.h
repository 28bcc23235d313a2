// EventDispatcher: the one point where input reaches the game's listeners.
// The host (window or scenario runner) queues platform input here; the director calls
// dispatchQueuedEvents once per frame, at a fixed point of the frame, and asks for the queue to be
// dropped while a transition runs. Delivery order for every event:
//   1. fixed-priority listeners with a negative priority, lowest first;
//   2. scene-graph listeners, front-most node first (the reverse of drawing order: global z-order,
//      then the tree's local z-order and order of adding); several listeners of one node in the
//      order they were added;
//   3. fixed-priority listeners with a positive priority, lowest first.
// Listeners may add and remove listeners (all of them, too) from inside a handler: a removed
// listener gets nothing more, an added one takes part from the next event on.
// Depends on: engine/input (events, listeners), engine/director (the running scene).
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/input/event_acceleration.h"
#include "engine/input/event_keyboard.h"
#include "engine/input/event_listener.h"
#include "engine/input/event_listener_acceleration.h"
#include "engine/input/event_listener_keyboard.h"
#include "engine/input/event_listener_touch_one_by_one.h"
#include "engine/input/event_touch.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher();

    // ---- listeners (a listener already registered, or a null one, is refused with a log line)
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (0 is the scene-graph band).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* target);
    void resumeEventListenersForTarget(Node* target);
    size_t getListenerCount() const { return m_listeners.size(); }

    // A listener with what it was registered with, so that a screen that removes every listener
    // for a moment (to take a picture) can put them back when it stays. The node is not held: it
    // must still be alive when the registration is restored.
    struct Registration {
        RefPtr<EventListener> listener;
        Node* node = nullptr;  // null: fixed priority
        int fixedPriority = 0;
    };
    // Every registered listener, in order of adding.
    std::vector<Registration> getRegistrations() const;
    // Registers each again, in the order given; one registered meanwhile is left as it is.
    void restoreRegistrations(const std::vector<Registration>& registrations);

    // ---- input from the host, delivered at the next dispatchQueuedEvents
    void queueTouch(EventTouch::Phase phase, int id, Vec2 designPoint);
    void queueKey(KeyCode key, bool pressed);
    void queueAcceleration(const Acceleration& acceleration);
    size_t getQueuedEventCount() const { return m_queue.size(); }

    // Step 2 of the frame: delivers the input queued since the last frame, or drops it (transitions).
    // Dropping also ends the touches in progress: their claimants get onTouchCancelled once, and a
    // later move or release of such a touch is ignored.
    void dispatchQueuedEvents(bool discard);
    // The program is ending (Director::end): the event being delivered goes to no further
    // listener and the rest of this frame's queue is dropped.
    void stopDispatching() { m_dispatchStopped = true; }

    // The platform's own panel over the game (the host's grown-up gate): each queued touch and
    // key is first offered to it, as it is dispatched, before any listener and even while a
    // transition drops the game's input. True takes the event: no listener hears it. Deciding at
    // dispatch means a panel opened by an event of this frame owns the events after it.
    using TouchInterceptor = std::function<bool(EventTouch::Phase phase, int id, Vec2 point)>;
    using KeyInterceptor = std::function<bool(KeyCode key, bool pressed)>;
    void setInterceptors(TouchInterceptor touch, KeyInterceptor key) {
        m_touchInterceptor = std::move(touch);
        m_keyInterceptor = std::move(key);
    }

    // Removes every listener and drops the queue and the touches in progress (Director::reset).
    // The interceptors stay (the host's, for the whole run).
    void reset();

private:
    struct Queued {
        Event::Type type = Event::Type::Touch;
        EventTouch::Phase phase = EventTouch::Phase::Began;
        int id = 0;
        Vec2 point;
        KeyCode key = KeyCode::None;
        bool pressed = false;
        Acceleration acceleration;
    };

    void deliverTouch(EventTouch::Phase phase, int id, Vec2 point);
    void deliverKey(KeyCode key, bool pressed);
    void deliverAcceleration(const Acceleration& acceleration);
    void cancelActiveTouches();
    void unregister(EventListener* listener);
    // Registered listeners of a type, in delivery order, taken before an event is delivered.
    std::vector<RefPtr<EventListener>> snapshot(EventListener::Type type) const;
    bool isLive(const EventListener* listener) const;

    std::vector<RefPtr<EventListener>> m_listeners;  // in order of adding
    std::unordered_set<const Node*> m_pausedTargets;
    std::unordered_map<int, RefPtr<Touch>> m_activeTouches;
    std::vector<Queued> m_queue;
    TouchInterceptor m_touchInterceptor;
    KeyInterceptor m_keyInterceptor;
    uint64_t m_nextOrder = 1;
    bool m_dispatchStopped = false;
};

}  // namespace engine
