#include "host/window_touches.h"

#include <set>

namespace host {

using Phase = engine::EventTouch::Phase;

std::optional<WindowTouches::Touch> WindowTouches::translate(const SDL_Event& e, engine::Vec2 windowSize) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL's copy of a finger: the finger itself is delivered as such.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
            return mouse(e.type == SDL_MOUSEBUTTONDOWN ? Phase::Began : Phase::Ended,
                         {float(e.button.x), float(e.button.y)});
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return mouse(Phase::Moved, {float(e.motion.x), float(e.motion.y)});
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // SDL's copy of the mouse (SDL_HINT_MOUSE_TOUCH_EVENTS): the mouse is its own touch.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
            return finger(e.tfinger, windowSize);
        default: return std::nullopt;
    }
}

std::optional<WindowTouches::Touch> WindowTouches::mouse(Phase phase, engine::Vec2 at) {
    Touch touch{kMouseTouch, phase, {}};
    const bool onFrame = m_mapping(at, touch.point);
    if (phase == Phase::Began) {
        if (!onFrame) return std::nullopt;
        m_mouseDown = true;  // pressed again without a release: the dispatcher ends the old touch
        return touch;
    }
    if (!m_mouseDown) return std::nullopt;
    if (phase == Phase::Ended) m_mouseDown = false;
    return touch;
}

std::optional<WindowTouches::Touch> WindowTouches::finger(const SDL_TouchFingerEvent& e, engine::Vec2 windowSize) {
    const FingerKey key{e.touchId, e.fingerId};
    Touch touch;
    const bool onFrame = m_mapping({e.x * windowSize.x, e.y * windowSize.y}, touch.point);
    auto it = m_fingers.find(key);
    if (e.type == SDL_FINGERDOWN) {
        // A finger reported down twice (its lift was lost) keeps its touch: the game's dispatcher
        // ends the old one when the same touch begins again.
        if (it == m_fingers.end()) {
            if (!onFrame) return std::nullopt;
            it = m_fingers.emplace(key, freeId()).first;
        }
        touch.id = it->second;
        touch.phase = Phase::Began;
        return touch;
    }
    if (it == m_fingers.end()) return std::nullopt;  // landed on the bars, or before the window saw it
    touch.id = it->second;
    touch.phase = e.type == SDL_FINGERUP ? Phase::Ended : Phase::Moved;
    if (touch.phase == Phase::Ended) m_fingers.erase(it);
    return touch;
}

void WindowTouches::forget(int id) {
    if (id == kMouseTouch) m_mouseDown = false;
    std::erase_if(m_fingers, [id](const auto& finger) { return finger.second == id; });
}

int WindowTouches::freeId() const {
    std::set<int> used;
    for (const auto& finger : m_fingers) used.insert(finger.second);
    int id = kMouseTouch + 1;
    while (used.count(id)) ++id;
    return id;
}

}  // namespace host
