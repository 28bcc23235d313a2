// EventDispatcher: registration, the per-event delivery order and the frame's input queue.
// Delivery works on a snapshot of the listeners taken per event, so handlers may change the
// listener list freely; a listener's registered flag is checked again before each call.
#include "engine/input/event_dispatcher.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/node/node.h"

namespace engine {
namespace {

struct DrawKey {
    float globalZ = 0.0f;
    size_t treeIndex = 0;  // position in the depth-first drawing order of the running scene
};

// Numbers every node of the tree in drawing order: children with a negative local z-order, the node
// itself, then the other children; siblings by local z-order, then order of adding.
void numberTree(const Node* node, std::unordered_map<const Node*, DrawKey>& keys, size_t& next) {
    std::vector<const Node*> children;
    children.reserve(node->getChildrenCount());
    for (const auto& c : node->getChildren()) children.push_back(c.get());
    std::stable_sort(children.begin(), children.end(), [](const Node* a, const Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) numberTree(children[i], keys, next);
    keys[node] = DrawKey{node->getGlobalZOrder(), next++};
    for (; i < children.size(); ++i) numberTree(children[i], keys, next);
}

bool inRunningScene(const Node* node) {
    const Node* root = node;
    while (root->getParent()) root = root->getParent();
    return root == Director::getInstance().getRunningScene();
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    for (auto& l : m_listeners) l->m_registered = false;
}

// ---- listeners

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->m_registered) {
        Log::warning("engine", "addEventListenerWithSceneGraphPriority: null or already registered; refused");
        return;
    }
    listener->m_registered = true;
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    listener->m_orderOfAdding = m_nextOrder++;
    m_listeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || listener->m_registered || priority == 0) {
        Log::warning("engine", "addEventListenerWithFixedPriority: null, registered or priority 0; refused");
        return;
    }
    listener->m_registered = true;
    listener->m_node = nullptr;
    listener->m_fixedPriority = priority;
    listener->m_orderOfAdding = m_nextOrder++;
    m_listeners.emplace_back(listener);
}

void EventDispatcher::unregister(EventListener* listener) {
    listener->m_registered = false;
    listener->m_node = nullptr;
    if (listener->m_type == EventListener::Type::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(listener)->m_claimed.clear();
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    auto it = std::find_if(m_listeners.begin(), m_listeners.end(),
                           [&](const RefPtr<EventListener>& l) { return l.get() == listener; });
    if (it == m_listeners.end()) return;
    RefPtr<EventListener> keep = *it;  // the erase must not destroy it before it is unregistered
    m_listeners.erase(it);
    unregister(keep.get());
}

void EventDispatcher::removeEventListenersForTarget(Node* target) {
    m_pausedTargets.erase(target);
    std::vector<RefPtr<EventListener>> removed;
    std::erase_if(m_listeners, [&](const RefPtr<EventListener>& l) {
        if (l->m_node != target) return false;
        removed.push_back(l);
        return true;
    });
    for (auto& l : removed) unregister(l.get());
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> removed;
    removed.swap(m_listeners);
    for (auto& l : removed) unregister(l.get());
}

std::vector<EventDispatcher::Registration> EventDispatcher::getRegistrations() const {
    std::vector<Registration> out;
    out.reserve(m_listeners.size());
    for (const auto& l : m_listeners) out.push_back({l, l->m_node, l->m_fixedPriority});
    return out;
}

void EventDispatcher::restoreRegistrations(const std::vector<Registration>& registrations) {
    for (const Registration& r : registrations) {
        if (!r.listener || r.listener->m_registered) continue;
        if (r.node)
            addEventListenerWithSceneGraphPriority(r.listener.get(), r.node);
        else
            addEventListenerWithFixedPriority(r.listener.get(), r.fixedPriority);
    }
}

void EventDispatcher::pauseEventListenersForTarget(Node* target) {
    if (target) m_pausedTargets.insert(target);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target) { m_pausedTargets.erase(target); }

void EventDispatcher::reset() {
    removeAllEventListeners();
    m_pausedTargets.clear();
    m_activeTouches.clear();
    m_queue.clear();
}

bool EventDispatcher::isLive(const EventListener* l) const {
    if (!l->m_registered || !l->m_enabled) return false;
    if (!l->m_node) return true;
    return l->m_node->isRunning() && !m_pausedTargets.count(l->m_node) && inRunningScene(l->m_node);
}

std::vector<RefPtr<EventListener>> EventDispatcher::snapshot(EventListener::Type type) const {
    std::vector<RefPtr<EventListener>> negative, sceneGraph, positive;
    for (const auto& l : m_listeners) {
        if (l->m_type != type) continue;
        if (l->m_fixedPriority < 0) negative.push_back(l);
        else if (l->m_fixedPriority > 0) positive.push_back(l);
        else sceneGraph.push_back(l);
    }
    auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        return a->m_fixedPriority < b->m_fixedPriority;  // stable: ties keep the order of adding
    };
    std::stable_sort(negative.begin(), negative.end(), byPriority);
    std::stable_sort(positive.begin(), positive.end(), byPriority);

    if (!sceneGraph.empty()) {
        std::unordered_map<const Node*, DrawKey> keys;
        if (const Scene* scene = Director::getInstance().getRunningScene()) {
            size_t next = 0;
            numberTree(scene, keys, next);
        }
        // Listeners whose node is not in the running scene cannot receive anything now.
        std::erase_if(sceneGraph, [&](const RefPtr<EventListener>& l) { return !keys.count(l->m_node); });
        std::stable_sort(sceneGraph.begin(), sceneGraph.end(),
                         [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
                             const DrawKey& ka = keys.at(a->m_node);
                             const DrawKey& kb = keys.at(b->m_node);
                             if (ka.globalZ != kb.globalZ) return ka.globalZ > kb.globalZ;
                             return ka.treeIndex > kb.treeIndex;
                         });
    }
    std::vector<RefPtr<EventListener>> out;
    out.reserve(negative.size() + sceneGraph.size() + positive.size());
    for (auto* part : {&negative, &sceneGraph, &positive})
        for (auto& l : *part) out.push_back(std::move(l));
    return out;
}

// ---- queue

void EventDispatcher::queueTouch(EventTouch::Phase phase, int id, Vec2 designPoint) {
    if (!designPoint.isFinite()) {
        Log::warning("engine", "queueTouch: non-finite point dropped");
        return;
    }
    Queued q;
    q.type = Event::Type::Touch;
    q.phase = phase;
    q.id = id;
    q.point = designPoint;
    m_queue.push_back(q);
}

void EventDispatcher::queueKey(KeyCode key, bool pressed) {
    Queued q;
    q.type = Event::Type::Keyboard;
    q.key = key;
    q.pressed = pressed;
    m_queue.push_back(q);
}

void EventDispatcher::queueAcceleration(const Acceleration& acceleration) {
    Queued q;
    q.type = Event::Type::Acceleration;
    q.acceleration = acceleration;
    m_queue.push_back(q);
}

void EventDispatcher::dispatchQueuedEvents(bool discard) {
    // Input that handlers queue now belongs to the next frame.
    std::vector<Queued> queue;
    queue.swap(m_queue);
    m_dispatchStopped = false;
    if (discard) {
        cancelActiveTouches();
        return;
    }
    for (const Queued& q : queue) {
        if (m_dispatchStopped) break;
        switch (q.type) {
            case Event::Type::Touch: deliverTouch(q.phase, q.id, q.point); break;
            case Event::Type::Keyboard: deliverKey(q.key, q.pressed); break;
            case Event::Type::Acceleration: deliverAcceleration(q.acceleration); break;
        }
    }
}

// ---- delivery

void EventDispatcher::deliverTouch(EventTouch::Phase phase, int id, Vec2 point) {
    using Phase = EventTouch::Phase;
    RefPtr<Touch> touch;
    if (phase == Phase::Began) {
        // A second "began" for a finger that is down: the host lost its release; end the old touch.
        if (m_activeTouches.count(id)) deliverTouch(Phase::Cancelled, id, m_activeTouches[id]->getLocation());
        touch = Touch::create(id, point);
        m_activeTouches[id] = touch;
    } else {
        auto it = m_activeTouches.find(id);
        if (it == m_activeTouches.end()) return;  // began before a transition, or never reported
        touch = it->second;
        touch->moveTo(point);
        if (phase != Phase::Moved) m_activeTouches.erase(it);
    }

    EventTouch event(phase, touch.get());
    auto listeners = snapshot(EventListener::Type::TouchOneByOne);
    for (auto& base : listeners) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base.get());
        if (phase == Phase::Began) {
            if (!isLive(l) || !l->onTouchBegan) continue;
            event.setCurrentTarget(l->m_node);
            bool claimed = l->onTouchBegan(touch.get(), &event);
            if (claimed && l->m_registered) {
                l->m_claimed.push_back(id);
                if (l->m_swallow) break;
            }
        } else {
            if (!l->hasClaimed(id)) continue;
            if (phase != Phase::Moved) std::erase(l->m_claimed, id);
            if (!isLive(l)) continue;
            event.setCurrentTarget(l->m_node);
            auto& handler = phase == Phase::Moved ? l->onTouchMoved
                            : phase == Phase::Ended ? l->onTouchEnded
                                                    : l->onTouchCancelled;
            if (handler) handler(touch.get(), &event);
        }
        if (event.isStopped() || m_dispatchStopped) break;
    }
    if (phase != Phase::Began && phase != Phase::Moved) {
        // Claimants that were not in the snapshot (node outside the running scene) forget it too.
        for (auto& l : m_listeners)
            if (l->m_type == EventListener::Type::TouchOneByOne)
                std::erase(static_cast<EventListenerTouchOneByOne*>(l.get())->m_claimed, id);
    }
}

void EventDispatcher::cancelActiveTouches() {
    if (m_activeTouches.empty()) return;
    auto touches = std::move(m_activeTouches);
    m_activeTouches.clear();
    for (auto& [id, touch] : touches) {
        EventTouch event(EventTouch::Phase::Cancelled, touch.get());
        auto listeners = m_listeners;  // claimants may sit in either scene of the transition
        for (auto& base : listeners) {
            if (base->m_type != EventListener::Type::TouchOneByOne) continue;
            auto* l = static_cast<EventListenerTouchOneByOne*>(base.get());
            if (!l->hasClaimed(id)) continue;
            std::erase(l->m_claimed, id);
            bool live = l->m_registered && l->m_enabled &&
                        (!l->m_node || (l->m_node->isRunning() && !m_pausedTargets.count(l->m_node)));
            if (!live || !l->onTouchCancelled) continue;
            event.setCurrentTarget(l->m_node);
            l->onTouchCancelled(touch.get(), &event);
        }
    }
}

void EventDispatcher::deliverKey(KeyCode key, bool pressed) {
    EventKeyboard event(key, pressed);
    auto listeners = snapshot(EventListener::Type::Keyboard);
    for (auto& base : listeners) {
        auto* l = static_cast<EventListenerKeyboard*>(base.get());
        if (!isLive(l)) continue;
        event.setCurrentTarget(l->getSceneGraphNode());
        auto& handler = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (handler) handler(key, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::deliverAcceleration(const Acceleration& acceleration) {
    EventAcceleration event(acceleration);
    auto listeners = snapshot(EventListener::Type::Acceleration);
    for (auto& base : listeners) {
        auto* l = static_cast<EventListenerAcceleration*>(base.get());
        if (!isLive(l)) continue;
        event.setCurrentTarget(l->getSceneGraphNode());
        if (l->onAccelerationEvent) l->onAccelerationEvent(event.getAcceleration(), &event);
        if (event.isStopped()) break;
    }
}

}  // namespace engine
