/*
 * Ties one entry of the controller's list to its two ends through engine references, which the
 * constructor takes by value and moves in, so a caller can pass temporaries or keep using its own
 * copies.
 */
#pragma once
// One registered target and the icon that points at it.

#include "MyTools/PointerArrow/BasePointerArrow/Interface/IPointerIcon.h"
#include "MyTools/PointerArrow/BasePointerArrow/Interface/ITargetPointerArrow.h"
#include "engine/core/Ref.h"

#include <utility>

namespace MyTools::PointerArrow::BasePointerArrow {

struct PointerArrowData {
    PointerArrowData(Engine::Ref<Interface::ITargetPointerArrow> target,
                     Engine::Ref<Interface::IPointerIcon> pointerIcon)
        : Target(std::move(target)), PointerIcon(std::move(pointerIcon)) {}

    Engine::Ref<Interface::ITargetPointerArrow> Target;
    Engine::Ref<Interface::IPointerIcon> PointerIcon;
};

}  // namespace MyTools::PointerArrow::BasePointerArrow
