#pragma once
// The container's record of one binding. Internal: game code talks to BindingBuilder.

#include "engine/di/TypeKey.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Component;
}

namespace Engine::DI {
class Container;
}

namespace Engine::DI::Internal {

using DI::TypeKey;

struct Binding;

// What is being built right now, for cycle checks and for error messages.
struct BuildChain {
    const Component* Injecting = nullptr;  // the component whose injection started the chain
    std::vector<const Binding*> Building;
};

struct Binding {
    Container* Owner = nullptr;
    std::vector<TypeKey> Contracts;
    std::string Source;  // the installer that added it, for messages

    // Class bindings: how to make the concrete object and how to see it as each contract.
    const std::type_info* Concrete = nullptr;
    CreateFn Create = nullptr;
    std::vector<CastFn> Casts;

    // Instance bindings: the existing object seen as each contract.
    bool IsInstance = false;
    std::vector<void*> InstancePointers;

    bool Complete = false;
    bool NonLazy = false;
    bool Building = false;
};

}  // namespace Engine::DI::Internal
