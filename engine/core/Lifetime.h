#pragma once
// Lifetime: a member that lives and dies with the plain object holding it, for what must not outlive
// that object but cannot own it: a task tied to it (`co_await Engine::OwnedBy(_lifetime);`), or a
// callback that checks its handle (`if (alive.IsAlive())`). Components and scene objects need none:
// they can be owners themselves.

#include "engine/core/Trackable.h"

namespace Engine {

class Lifetime final : public Trackable {
public:
    Lifetime() = default;
};

}  // namespace Engine
