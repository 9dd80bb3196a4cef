/*
 * Turns a collider's geometry and its object's scale into a Bullet shape, and gives the world
 * transform that places it. Bullet transforms carry no scale, so the scale is baked into the
 * shape's dimensions, and a shape has to be built anew once ScaleChanged reports a difference. The
 * small helpers keep lengths above zero, axes in range and margins in proportion. Nothing here
 * keeps state, and the caller owns the shape it receives.
 */
#include "engine/physics/internal/Shapes.h"

#include "engine/core/Transform.h"
#include "engine/physics/internal/BulletMath.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

namespace Engine::Internal {

namespace {

// Bullet dislikes degenerate shapes; a flattened volume keeps a hair of thickness.
constexpr float MinimumLength = 1e-4f;
// Bullet's usual collision margin, shrunk for small shapes so it never eats the shape.
constexpr float DefaultMargin = 0.04f;

// Drops the sign as well, so a negative size or a mirrored scale gives the same length as a
// positive one.
float Positive(float v) {
    return std::max(std::fabs(v), MinimumLength);
}

// Any axis outside 0 to 2 falls back to Y, which keeps the later scale[axis] lookups in bounds.
int ValidAxis(int axis) {
    return axis >= 0 && axis <= 2 ? axis : 1;
}

// The larger of the two scale factors across the long axis.
float CrossScale(Vec3 scale, int axis) {
    float s = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (i != axis) {
            s = std::max(s, std::fabs(scale[i]));
        }
    }
    return s;
}

// The margin is a fifth of the smallest half extent, capped at the default: 0.1 gives 0.02, while
// 0.2 and above give 0.04.
void FitMargin(btCollisionShape& shape, float smallestHalfExtent) {
    shape.setMargin(std::min(DefaultMargin, smallestHalfExtent * 0.2f));
}

}  // namespace

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& shape, Vec3 lossyScale) {
    const Vec3 scale = glm::abs(lossyScale);
    switch (shape.Kind) {
        case ShapeKind::Box: {
            const Vec3 half(Positive(shape.Size.x * scale.x) * 0.5f, Positive(shape.Size.y * scale.y) * 0.5f,
                            Positive(shape.Size.z * scale.z) * 0.5f);
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            FitMargin(*box, std::min({half.x, half.y, half.z}));
            return box;
        }
        case ShapeKind::Sphere: {
            // A sphere can't become an ellipsoid, so the largest factor wins: scale (1, 2, 3)
            // triples the radius.
            const float s = std::max({scale.x, scale.y, scale.z});
            return std::make_unique<btSphereShape>(Positive(shape.Radius * s));
        }
        case ShapeKind::Capsule: {
            const int axis = ValidAxis(shape.Axis);
            const float radius = Positive(shape.Radius * CrossScale(scale, axis));
            const float height = std::fabs(shape.Height * scale[axis]);
            // Height runs from tip to tip, but Bullet wants only the part between the caps: radius
            // 0.5 and height 2 give 1. A height below the diameter gives 0, which leaves a sphere.
            // Spheres and capsules skip FitMargin because Bullet treats their radius as the
            // margin.
            const float between = std::max(height - 2.0f * radius, 0.0f);  // distance of the cap centres
            switch (axis) {
                case 0:
                    return std::make_unique<btCapsuleShapeX>(radius, between);
                case 2:
                    return std::make_unique<btCapsuleShapeZ>(radius, between);
                default:
                    return std::make_unique<btCapsuleShape>(radius, between);
            }
        }
        case ShapeKind::Cylinder: {
            const int axis = ValidAxis(shape.Axis);
            const float radius = Positive(shape.Radius * CrossScale(scale, axis));
            // The floor applies to the full height before halving, so a flat cylinder keeps a half
            // height of 0.00005.
            const float halfHeight = Positive(shape.Height * scale[axis]) * 0.5f;
            std::unique_ptr<btCollisionShape> cylinder;
            switch (axis) {
                case 0:
                    cylinder = std::make_unique<btCylinderShapeX>(btVector3(halfHeight, radius, radius));
                    break;
                case 2:
                    cylinder = std::make_unique<btCylinderShapeZ>(btVector3(radius, radius, halfHeight));
                    break;
                default:
                    cylinder = std::make_unique<btCylinderShape>(btVector3(radius, halfHeight, radius));
                    break;
            }
            FitMargin(*cylinder, std::min(radius, halfHeight));
            return cylinder;
        }
    }
    // Reached only when Kind holds none of the four values above.
    return nullptr;
}

btTransform ShapeWorldTransform(const Collider& collider) {
    const Transform& t = collider.GetTransform();
    return ToBt(t.TransformPoint(collider.Center()), t.Rotation());
}

// Compares signed values per axis, so flipping 1 to -1 counts as a change although MakeShape
// ignores the sign.
bool ScaleChanged(Vec3 a, Vec3 b) {
    const Vec3 d = glm::abs(a - b);
    return std::max({d.x, d.y, d.z}) > 1e-6f;
}

}  // namespace Engine::Internal
