// EventListenerAcceleration: accelerometer readings, delivered like key events.
#pragma once

#include <functional>

#include "engine/input/event_acceleration.h"
#include "engine/input/event_listener.h"

namespace engine {

// Holds a single accelerometer callback for the dispatcher. The private constructor makes create
// the way to get an instance, already owned by a RefPtr, and the callback is moved into a public
// field, so it can be replaced later.
class EventListenerAcceleration : public EventListener {
public:
    using Callback = std::function<void(Acceleration*, Event*)>;

    static RefPtr<EventListenerAcceleration> create(Callback callback) {
        return RefPtr<EventListenerAcceleration>(new EventListenerAcceleration(std::move(callback)));
    }

    Callback onAccelerationEvent;

private:
    explicit EventListenerAcceleration(Callback callback)
        : EventListener(Type::Acceleration), onAccelerationEvent(std::move(callback)) {}
};

}  // namespace engine
