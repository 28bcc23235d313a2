// EventTouch: a touch event in one of its four phases.
#pragma once

#include "engine/input/event.h"
#include "engine/input/touch.h"

namespace engine {

class EventTouch : public Event {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    EventTouch(Phase phase, Touch* touch) : Event(Type::Touch), m_phase(phase), m_touch(touch) {}

    Phase getPhase() const { return m_phase; }
    Touch* getTouch() const { return m_touch; }

private:
    Phase m_phase;
    Touch* m_touch;
};

}  // namespace engine
