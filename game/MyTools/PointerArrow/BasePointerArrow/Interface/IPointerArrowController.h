#pragma once
// Drives the pointer arrows: which targets there are, the object they are pointed at from, and
// whether the arrows are live.

#include "MyTools/PointerArrow/BasePointerArrow/Interface/ITargetPointerArrow.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace MyTools::PointerArrow::BasePointerArrow::Interface {

class IPointerArrowController {
public:
    virtual ~IPointerArrowController() = default;
    // Keeps playerTransform and adds every target that is still there, in order. Earlier entries
    // stay; the controller is not activated.
    virtual void Init(const std::vector<Engine::Ref<ITargetPointerArrow>>& targets,
                      Engine::Ref<Engine::SceneObject> playerTransform) = 0;
    // One more entry, with an icon from the pool (oldest first) or a new one.
    virtual void AddTarget(Engine::Ref<ITargetPointerArrow> target) = 0;
    // Live or not; every icon grows (true) or shrinks (false) at once.
    virtual void Activate(bool isActivate) = 0;
    // Destroys every icon, of the entries and of the pool, and forgets them all.
    virtual void CleanUp() = 0;
    // Makes this many icons ahead of time for the pool (none for 0 or less).
    virtual void WarmUp(int countPointerIcon) = 0;
};

}  // namespace MyTools::PointerArrow::BasePointerArrow::Interface
