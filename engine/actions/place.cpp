/*
 * Sets the target's position in one call from a stored point, whose coordinates pass through
 * rejectNonFinite at construction and again in every clone.
 */
#include "engine/actions/place.h"

#include "engine/node/node.h"

namespace engine {

Place::Place(Vec2 position) : m_position(position) { rejectNonFinite("Place", {position.x, position.y}); }

RefPtr<Place> Place::create(Vec2 position) { return RefPtr<Place>(new Place(position)); }
void Place::execute() { m_target->setPosition(m_position); }
RefPtr<Action> Place::clone() const { return create(m_position); }

}  // namespace engine
