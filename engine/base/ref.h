// Intrusive reference counting for nodes, actions and screens.
// A Ref starts with a count of 0: the first RefPtr that takes it owns it. Weak references go
// through a small control block that outlives the object and reports whether it is still alive.
#pragma once

#include <cassert>
#include <cstdint>

namespace engine {

class Ref;

// Shared between an object and its weak references; deleted when both are gone.
struct WeakControl {
    Ref* target = nullptr;
    int32_t weakCount = 0;
};

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++m_refCount; }
    void release() {
        assert(m_refCount > 0);
        if (--m_refCount == 0) delete this;
    }
    int32_t refCount() const { return m_refCount; }

    // Used by WeakRef only.
    WeakControl* weakControl();

protected:
    Ref() = default;
    virtual ~Ref();

private:
    int32_t m_refCount = 0;
    WeakControl* m_weak = nullptr;
};

}  // namespace engine
