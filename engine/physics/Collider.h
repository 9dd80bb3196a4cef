#pragma once
// Collider: a collision volume on a scene object. The base of BoxCollider, SphereCollider,
// CapsuleCollider and CylinderCollider.
//
// A collider belongs to the nearest enabled RigidBody up its hierarchy (its own object first); all
// the solid colliders of one body form one compound body. A collider with no body above it is a
// static or kinematic volume that follows its object's transform before every physics step.
//
// A trigger never pushes: a pair of overlapping colliders in which at least one is a trigger
// reports OnTriggerEnter / Stay / Exit to every component of both objects, each step. Solid pairs
// collide and report nothing. A disabled collider, or one on an inactive object, is out of the
// physics world: it collides with nothing, reports nothing and is never hit by a ray.
//
// Geometry (centre, sizes) is in the object's space; the object's lossy scale applies to it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace Engine {

class RigidBody;

namespace Internal {
class PhysicsScene;
}

// An axis-aligned box in world space.
struct Bounds {
    Vec3 Center{0.0f};
    Vec3 Size{0.0f};

    Vec3 Extents() const { return Size * 0.5f; }
    Vec3 Min() const { return Center - Size * 0.5f; }
    Vec3 Max() const { return Center + Size * 0.5f; }
};

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule, Cylinder };

// A collider's geometry in its object's space, before the object's scale is applied.
struct ColliderShape {
    ShapeKind Kind = ShapeKind::Box;
    Vec3 Center{0.0f};
    Vec3 Size{1.0f};      // box: the full size along each axis
    float Radius = 0.5f;  // sphere, capsule, cylinder
    float Height = 2.0f;  // capsule (caps included), cylinder
    int Axis = 1;         // capsule, cylinder: the long axis, 0 = X, 1 = Y, 2 = Z
};

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports overlaps and never pushes; switchable at run time (takes effect at the next
    // physics step or ray cast).
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);

    // The centre of the volume in the object's space.
    Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);

    // The world axis-aligned box around the volume as its object stands now. Valid whether or not
    // the collider is enabled.
    Engine::Bounds Bounds() const;

    // The body this collider is part of: the nearest RigidBody up the hierarchy that is enabled
    // and active, or nullptr for a stand-alone volume.
    RigidBody* AttachedRigidBody() const;

    // The geometry in the object's space.
    virtual ColliderShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

protected:
    Collider() = default;
    // Derived setters call this after changing the geometry, so the physics world rebuilds it.
    void MarkShapeChanged();

private:
    friend class Internal::PhysicsScene;

    Vec3 _center{0.0f};
    bool _isTrigger = false;

    // Bookkeeping of the physics world this collider is registered with (while enabled and active).
    Internal::PhysicsScene* _scene = nullptr;
    std::int32_t _slot = -1;
};

}  // namespace Engine
