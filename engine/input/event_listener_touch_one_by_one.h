// EventListenerTouchOneByOne: receives each touch on its own. onTouchBegan decides whether the
// listener claims the touch; only a claimed touch brings moved, ended and cancelled. A swallowing
// listener that claims a touch keeps it from the listeners after it.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/input/event_listener.h"
#include "engine/input/event_touch.h"

namespace engine {

class EventListenerTouchOneByOne : public EventListener {
public:
    static RefPtr<EventListenerTouchOneByOne> create() {
        return RefPtr<EventListenerTouchOneByOne>(new EventListenerTouchOneByOne);
    }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool isSwallowTouches() const { return m_swallow; }
    bool hasClaimed(int touchId) const {
        return std::find(m_claimed.begin(), m_claimed.end(), touchId) != m_claimed.end();
    }

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

    bool m_swallow = false;
    std::vector<int> m_claimed;  // ids of the touches this listener claimed; kept by the dispatcher
};

}  // namespace engine
