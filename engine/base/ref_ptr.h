// RefPtr<T>: an owning handle to a Ref-derived object. WeakRef<T>: a handle that does not keep
// its target alive and reads as null once the target is destroyed.
#pragma once

#include <cstddef>
#include <utility>

#include "engine/base/ref.h"

namespace engine {

template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : m_ptr(p) { if (m_ptr) m_ptr->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.m_ptr) {}
    RefPtr(RefPtr&& o) noexcept : m_ptr(std::exchange(o.m_ptr, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    template <typename U>
    RefPtr(RefPtr<U>&& o) noexcept : m_ptr(o.detach()) {}
    ~RefPtr() { if (m_ptr) m_ptr->release(); }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(m_ptr, o.m_ptr);
        return *this;
    }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    operator T*() const { return m_ptr; }

    // Gives up ownership without releasing; the caller takes over the reference.
    T* detach() { return std::exchange(m_ptr, nullptr); }

private:
    T* m_ptr = nullptr;
};

template <typename T, typename... Args>
RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

template <typename T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* p) { reset(p); }
    WeakRef(const WeakRef& o) { attach(o.m_control); }
    WeakRef& operator=(const WeakRef& o) {
        if (this != &o) {
            detachControl();
            attach(o.m_control);
        }
        return *this;
    }
    ~WeakRef() { detachControl(); }

    void reset(T* p = nullptr) {
        detachControl();
        if (p) attach(static_cast<Ref*>(p)->weakControl());
    }
    // The target, or null once it has been destroyed.
    T* get() const { return m_control && m_control->target ? static_cast<T*>(m_control->target) : nullptr; }
    RefPtr<T> lock() const { return RefPtr<T>(get()); }
    bool expired() const { return get() == nullptr; }

private:
    void attach(WeakControl* c) {
        m_control = c;
        if (m_control) ++m_control->weakCount;
    }
    void detachControl() {
        if (!m_control) return;
        if (--m_control->weakCount == 0 && !m_control->target) delete m_control;
        m_control = nullptr;
    }
    WeakControl* m_control = nullptr;
};

}  // namespace engine
