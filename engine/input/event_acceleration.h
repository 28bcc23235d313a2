// EventAcceleration and Acceleration: one accelerometer reading, in units of g per axis, with the
// time it was taken in seconds.
#pragma once

#include "engine/input/event.h"

namespace engine {

struct Acceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acceleration)
        : Event(Type::Acceleration), m_acceleration(acceleration) {}

    Acceleration* getAcceleration() { return &m_acceleration; }

private:
    Acceleration m_acceleration;
};

}  // namespace engine
