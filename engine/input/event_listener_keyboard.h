// EventListenerKeyboard: key presses and releases. Every live keyboard listener gets every key
// event, in dispatch order, unless a handler stops the propagation.
#pragma once

#include <functional>

#include "engine/input/event_keyboard.h"
#include "engine/input/event_listener.h"

namespace engine {

class EventListenerKeyboard : public EventListener {
public:
    static RefPtr<EventListenerKeyboard> create() {
        return RefPtr<EventListenerKeyboard>(new EventListenerKeyboard);
    }

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace engine
