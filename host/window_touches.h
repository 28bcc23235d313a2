// WindowTouches: the window's pointers as the game's touches. The mouse (left button) is touch
// kMouseTouch; every finger of every touch device is a touch of its own, numbered from 1 while it
// is down (the lowest number free when it lands), so two hands give two, three ... touches and a
// recording stays readable. Points go through the one window-to-design mapping the caller gives
// (the renderer's, bars and all): a press or a finger that lands on the bars around the frame
// begins no touch, and its moves and lift are ignored. SDL makes mouse events out of fingers and
// (when asked) finger events out of the mouse; those copies are dropped, so one finger is one
// touch and the mouse is one touch.
// Depends on: SDL2 (events), engine/input (touch phases), engine/math.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "engine/input/event_touch.h"
#include "engine/math/vec2.h"

namespace host {

class WindowTouches {
public:
    static constexpr int kMouseTouch = 0;

    struct Touch {
        int id = 0;
        engine::EventTouch::Phase phase = engine::EventTouch::Phase::Began;
        engine::Vec2 point;  // design points
    };
    // Window points (the window's own units, origin top-left) to design points; false on the bars.
    using Mapping = std::function<bool(engine::Vec2 windowPoint, engine::Vec2& designPoint)>;

    explicit WindowTouches(Mapping mapping) : m_mapping(std::move(mapping)) {}

    // The touch an event brings, if it is a pointer event of the game's; `windowSize` turns a
    // finger's position (SDL gives it as a fraction of the window) into window points.
    std::optional<Touch> translate(const SDL_Event& event, engine::Vec2 windowSize);
    // The touch that just began is not the game's after all (a click that closes the advert).
    void forget(int id);
    // Touches down now (mouse included).
    size_t downCount() const { return m_fingers.size() + (m_mouseDown ? 1 : 0); }

private:
    using FingerKey = std::pair<SDL_TouchID, SDL_FingerID>;
    std::optional<Touch> mouse(engine::EventTouch::Phase phase, engine::Vec2 at);
    std::optional<Touch> finger(const SDL_TouchFingerEvent& e, engine::Vec2 windowSize);
    int freeId() const;

    Mapping m_mapping;
    bool m_mouseDown = false;
    std::map<FingerKey, int> m_fingers;  // fingers down on the frame, and their touch ids
};

}  // namespace host
