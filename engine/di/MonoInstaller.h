#pragma once
// MonoInstaller: a component that adds bindings to a context's container while it is built. A
// context calls each of its installers once, in order, and then builds the container; so an
// installer's InstallBindings may run before its own Awake.

#include "engine/core/Component.h"

namespace Engine::DI {

class Container;

class MonoInstaller : public Component {
public:
    virtual void InstallBindings(Container& container) = 0;
};

}  // namespace Engine::DI
