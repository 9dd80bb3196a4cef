/*
 * Answers from the scene object on each call and stores nothing; a switched-off parent makes the
 * target inactive too.
 */
#include "MyTools/PointerArrow/Example/PointerArrowTarget.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace MyTools::PointerArrow::Example {

bool PointerArrowTarget::IsActive() const {
    return GetObject().ActiveInHierarchy();
}

Engine::Vec3 PointerArrowTarget::Position() const {
    return GetTransform().Position();
}

}  // namespace MyTools::PointerArrow::Example
