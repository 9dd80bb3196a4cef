#pragma once
// Something a pointer arrow can point at. A host implements it on a component, so that a
// reference to the target reads as empty once the target's object has been destroyed.

#include "engine/core/Math.h"

namespace MyTools::PointerArrow::BasePointerArrow::Interface {

class ITargetPointerArrow {
public:
    virtual ~ITargetPointerArrow() = default;
    // Whether the target wants an arrow now; an inactive target keeps its entry, its icon hides.
    virtual bool IsActive() const = 0;
    // World position.
    virtual Engine::Vec3 Position() const = 0;
};

}  // namespace MyTools::PointerArrow::BasePointerArrow::Interface
