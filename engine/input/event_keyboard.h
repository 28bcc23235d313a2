// EventKeyboard and KeyCode: a key going down or up. The host maps the escape key and the device's
// back button to KeyCode::Back.
#pragma once

#include "engine/input/event.h"

namespace engine {

enum class KeyCode { None, Back, Backspace, Enter, Space, Menu, Left, Right, Up, Down, Other };

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), m_key(key), m_pressed(pressed) {}

    KeyCode getKeyCode() const { return m_key; }
    bool isPressed() const { return m_pressed; }

private:
    KeyCode m_key;
    bool m_pressed;
};

}  // namespace engine
