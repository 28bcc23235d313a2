// Ref's out-of-line parts: the weak control block is created on first use and detached at death.
#include "engine/base/ref.h"

namespace engine {

WeakControl* Ref::weakControl() {
    if (!m_weak) {
        m_weak = new WeakControl;
        m_weak->target = this;
    }
    return m_weak;
}

Ref::~Ref() {
    if (m_weak) {
        m_weak->target = nullptr;
        if (m_weak->weakCount == 0) delete m_weak;
    }
}

}  // namespace engine
