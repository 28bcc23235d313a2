/*
 * Detaches the target from its parent in a single call, handing on the stored clean-up flag, which
 * clones keep.
 */
#include "engine/actions/remove_self.h"

#include "engine/node/node.h"

namespace engine {

RefPtr<RemoveSelf> RemoveSelf::create(bool cleanup) { return RefPtr<RemoveSelf>(new RemoveSelf(cleanup)); }
void RemoveSelf::execute() { m_target->removeFromParentAndCleanup(m_cleanup); }
RefPtr<Action> RemoveSelf::clone() const { return create(m_cleanup); }

}  // namespace engine
