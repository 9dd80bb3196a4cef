#pragma once
// The rotations an icon takes on each side of the screen, as Euler angles in degrees. The
// controller crosses left and right: on the left side it uses Right, on the right side Left, so
// author each vector for the side whose name it does not carry (an icon on the left edge points
// left, which is where its "Right" rotation turns it).

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace MyTools::PointerArrow::BasePointerArrow {

struct RotationForPlane {
    Engine::Vec3 Left{0.0f};
    Engine::Vec3 Right{0.0f};
    Engine::Vec3 Down{0.0f};
    Engine::Vec3 Up{0.0f};

    void VisitFields(Engine::FieldVisitor& v) {
        v.Field("Left", Left);
        v.Field("Right", Right);
        v.Field("Down", Down);
        v.Field("Up", Up);
    }
};

}  // namespace MyTools::PointerArrow::BasePointerArrow
