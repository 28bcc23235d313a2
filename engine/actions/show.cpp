/*
 * Switches the target's visibility on in one call; clones have no settings to copy.
 */
#include "engine/actions/show.h"

#include "engine/node/node.h"

namespace engine {

RefPtr<Show> Show::create() { return RefPtr<Show>(new Show); }
void Show::execute() { m_target->setVisible(true); }
RefPtr<Action> Show::clone() const { return create(); }

}  // namespace engine
