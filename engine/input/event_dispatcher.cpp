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

// Where a node stands in the drawing order, found from its own ancestors only (no walk of the
// tree): for each level from the scene down, the node's sibling key (local z-order, order of
// adding). Drawing order is depth first: children with a negative local z-order, the node, then
// the other children, siblings by their keys.
struct DrawKey {
    float globalZ = 0.0f;
    std::vector<std::pair<int, uint64_t>> path;  // from the scene's child down to the node
};

// The root of the node's tree, filling the path on the way.
const Node* drawKeyOf(const Node* node, DrawKey& key) {
    key.globalZ = node->getGlobalZOrder();
    key.path.clear();
    const Node* n = node;
    for (; n->getParent(); n = n->getParent()) key.path.emplace_back(n->getLocalZOrder(), n->getOrderOfArrival());
    std::reverse(key.path.begin(), key.path.end());
    return n;
}

// True when `a` is drawn before `b` (a strict total order on the nodes of one tree).
bool drawnBefore(const DrawKey& a, const DrawKey& b) {
    const size_t common = std::min(a.path.size(), b.path.size());
    size_t i = 0;
    while (i < common && a.path[i] == b.path[i]) ++i;
    if (i < common) return a.path[i] < b.path[i];
    if (a.path.size() == b.path.size()) return false;  // the same node
    // One is an ancestor of the other: the descendant's branch below it decides.
    if (a.path.size() < b.path.size()) return b.path[i].first >= 0;  // a is the ancestor
    return a.path[i].first < 0;                                       // b is the ancestor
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
        // Only the listeners' nodes are placed: a tap costs what the listeners cost, not the tree.
        const Scene* scene = Director::getInstance().getRunningScene();
        struct Placed {
            RefPtr<EventListener> listener;
            DrawKey key;
        };
        std::vector<Placed> placed;
        placed.reserve(sceneGraph.size());
        for (auto& l : sceneGraph) {
            Placed p{std::move(l), {}};
            // Listeners whose node is not in the running scene cannot receive anything now.
            if (scene && drawKeyOf(p.listener->m_node, p.key) == scene) placed.push_back(std::move(p));
        }
        // Front-most first: higher global z, then later in the drawing order; one node's listeners
        // keep the order they were added in.
        std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            if (a.key.globalZ != b.key.globalZ) return a.key.globalZ > b.key.globalZ;
            return drawnBefore(b.key, a.key);
        });
        sceneGraph.clear();
        for (auto& p : placed) sceneGraph.push_back(std::move(p.listener));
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
    if (discard) cancelActiveTouches();
    for (const Queued& q : queue) {
        if (m_dispatchStopped) break;
        if (q.type == Event::Type::Touch && m_touchInterceptor && m_touchInterceptor(q.phase, q.id, q.point)) continue;
        if (q.type == Event::Type::Keyboard && m_keyInterceptor && m_keyInterceptor(q.key, q.pressed)) continue;
        if (discard) continue;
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
