#pragma once
// Engine::Ref<T>: a non-owning reference to a scene object, a component, or an interface that a
// component implements. It reads as empty once its target has been destroyed (that is, at the end
// of the frame in which Destroy was called), never as a dangling pointer.
//
//   Ref<Lamp> lamp = &someLamp;      // from a pointer to a trackable
//   Ref<ISwitch> s = lightSwitch;    // from an interface pointer of a component (cross-cast)
//   if (lamp) lamp->TurnOn();        // operator-> asserts the target is alive
//   Lamp* l = lamp.Get();            // nullptr when empty: the safe accessor
//
// operator-> and operator* on an empty Ref are a programmer mistake: they assert where assertions
// are compiled in, and throw DeadReference elsewhere, which the hook, routine or task boundary
// catches and logs, so the frame goes on instead of reading freed memory.

#include "engine/core/Trackable.h"

#include <cassert>
#include <stdexcept>
#include <type_traits>

namespace Engine {

// Thrown by Ref's operator-> and operator* on an empty Ref where assertions are compiled out.
class DeadReference : public std::logic_error {
public:
    DeadReference()
        : std::logic_error("a reference was used after its target was destroyed (or never set)") {}
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }

    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : _ptr(other.Unchecked()), _handle(other.GetHandle()) {}

    // The target, or nullptr once it has been destroyed.
    T* Get() const { return _handle.IsAlive() ? _ptr : nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p != nullptr && "Ref used after its target was destroyed; check it first or use Get()");
        if (p == nullptr) {
            throw DeadReference();
        }
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }

    // The stored pointer without the life check, for identity comparisons and remapping only.
    T* Unchecked() const { return _ptr; }
    Handle GetHandle() const { return _handle; }

    void Reset(T* target = nullptr) {
        _ptr = target;
        _handle = {};
        if (target == nullptr) {
            return;
        }
        if constexpr (std::is_base_of_v<Trackable, T>) {
            _handle = static_cast<const Trackable*>(target)->GetHandle();
        } else {
            // An interface: find the trackable (component) that implements it.
            const auto* trackable = dynamic_cast<const Trackable*>(target);
            assert(trackable != nullptr && "Ref<Interface> needs an object that is a component");
            if (trackable != nullptr) {
                _handle = trackable->GetHandle();
            } else {
                _ptr = nullptr;
            }
        }
    }

    bool operator==(const Ref& o) const { return _ptr == o._ptr && _handle == o._handle; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* _ptr = nullptr;
    Handle _handle;
};

}  // namespace Engine
