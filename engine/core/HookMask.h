#pragma once
// Which hooks a component type overrides, found at compile time so that the frame loop only walks
// components that have something to do in a phase.

#include <cstdint>
#include <type_traits>

namespace Engine {

class Component;
class Collider;

enum HookBits : std::uint32_t {
    HookUpdate = 1u << 0,
    HookLateUpdate = 1u << 1,
    HookTrigger = 1u << 2,  // any of OnTriggerEnter, OnTriggerStay, OnTriggerExit
};

namespace Internal {

// A hook counts as overridden unless &T::Hook still names Component's own version. A hook that T
// declares private or protected cannot be inspected from here and is counted as overridden.
template <class T>
constexpr bool OverridesUpdate() {
    if constexpr (requires { &T::Update; }) {
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    } else {
        return true;
    }
}

template <class T>
constexpr bool OverridesLateUpdate() {
    if constexpr (requires { &T::LateUpdate; }) {
        return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    } else {
        return true;
    }
}

template <class T>
constexpr bool OverridesTrigger() {
    if constexpr (requires {
                      &T::OnTriggerEnter;
                      &T::OnTriggerStay;
                      &T::OnTriggerExit;
                  }) {
        return !std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)> ||
               !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)> ||
               !std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>;
    } else {
        return true;
    }
}

}  // namespace Internal

template <class T>
constexpr std::uint32_t HookMaskOf() {
    std::uint32_t mask = 0;
    if (Internal::OverridesUpdate<T>()) {
        mask |= HookUpdate;
    }
    if (Internal::OverridesLateUpdate<T>()) {
        mask |= HookLateUpdate;
    }
    if (Internal::OverridesTrigger<T>()) {
        mask |= HookTrigger;
    }
    return mask;
}

}  // namespace Engine
