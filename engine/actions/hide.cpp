/*
 * Turns the target's visibility off when executed; with no settings to copy, a clone is a new
 * instance.
 */
#include "engine/actions/hide.h"

#include "engine/node/node.h"

namespace engine {

RefPtr<Hide> Hide::create() { return RefPtr<Hide>(new Hide); }
void Hide::execute() { m_target->setVisible(false); }
RefPtr<Action> Hide::clone() const { return create(); }

}  // namespace engine
