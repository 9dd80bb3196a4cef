#pragma once
// One arrow icon on the screen: it grows and shrinks in 0.5 s and glides to where it is told.

#include "MyTools/PointerArrow/BasePointerArrow/RotationForPlane.h"
#include "engine/core/Math.h"

#include <functional>

namespace MyTools::PointerArrow::BasePointerArrow::Interface {

class IPointerIcon {
public:
    virtual ~IPointerIcon() = default;
    // Shown or growing (true); hidden or shrinking (false).
    virtual bool IsShow() const = 0;
    virtual const BasePointerArrow::RotationForPlane& RotationForPlane() const = 0;
    // Grows (true) or shrinks (false) over 0.5 s, then calls onComplete (may be empty). Asking for
    // the state the icon already has does nothing and never calls onComplete.
    virtual void Show(bool isShow, std::function<void()> onComplete) = 0;
    // Screen point to glide to and the rotation to take at once; ignored while hidden or shrinking.
    virtual void SetPosition(Engine::Vec3 position, Engine::Quat rotation) = 0;
    // Destroys the icon: at once when hidden, else after it has shrunk.
    virtual void DestroyPointerIcon() = 0;
};

}  // namespace MyTools::PointerArrow::BasePointerArrow::Interface
