#pragma once
// The pointer arrows' demo target: a scene object that wants an arrow while it is active.

#include "MyTools/PointerArrow/BasePointerArrow/Interface/ITargetPointerArrow.h"
#include "engine/core/Component.h"

namespace MyTools::PointerArrow::Example {

class PointerArrowTarget final : public Engine::Component,
                                 public BasePointerArrow::Interface::ITargetPointerArrow {
public:
    bool IsActive() const override;
    Engine::Vec3 Position() const override;
};

}  // namespace MyTools::PointerArrow::Example
