// Touch: one finger on the screen, from the moment it goes down until it is lifted or cancelled.
// Locations are in design pixels (origin bottom-left, y up). The dispatcher owns the touches and
// updates them as the host reports the finger's movement.
// Depends on: engine/base (Ref), engine/math (Vec2).
#pragma once

#include "engine/base/ref_ptr.h"
#include "engine/math/vec2.h"

namespace engine {

class Touch : public Ref {
public:
    static RefPtr<Touch> create(int id, Vec2 location) { return RefPtr<Touch>(new Touch(id, location)); }

    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previousLocation; }
    Vec2 getStartLocation() const { return m_startLocation; }
    Vec2 getDelta() const { return m_location - m_previousLocation; }

    // Set by the dispatcher when the host reports a new position.
    void moveTo(Vec2 location) {
        m_previousLocation = m_location;
        m_location = location;
    }

private:
    Touch(int id, Vec2 location)
        : m_id(id), m_location(location), m_previousLocation(location), m_startLocation(location) {}

    int m_id;
    Vec2 m_location;
    Vec2 m_previousLocation;
    Vec2 m_startLocation;
};

}  // namespace engine
