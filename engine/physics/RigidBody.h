#pragma once
// RigidBody: makes its object (and the colliders below it) one simulated body.
//
// Dynamic bodies are moved by the physics step, which writes their world position and rotation
// back after every step. Kinematic bodies are moved by their transforms (animation, tweens) and
// push dynamic bodies, but nothing pushes them. Switch at run time with SetIsKinematic; the change
// takes effect at the next physics step. A dynamic body turns about the centre of its solid
// colliders (each weighted by the volume of its bounds), taken where they are when the body is
// built or becomes dynamic; a kinematic body's reference point is its object's origin.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace Engine {

namespace Internal {
class PhysicsScene;
}

enum class ForceMode : std::uint8_t {
    Force,    // newtons, applied over the next physics step
    Impulse,  // newton-seconds, changes the velocity at once
};

class RigidBody final : public Component {
public:
    // The lightest a body can be; smaller masses count as this.
    static constexpr float MinimumMass = 1e-7f;

    // Kilograms.
    float Mass() const { return _mass; }
    void SetMass(float mass);

    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool isKinematic);

    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);

    // Linear and angular damping, each in 0..1 (the fraction of velocity lost per second).
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);

    // World units per second and radians per second, as of the last physics step plus the
    // impulses and settings made since.
    Vec3 Velocity() const { return _velocity; }
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const { return _angularVelocity; }
    void SetAngularVelocity(Vec3 velocity);

    // Pushes the body through its centre of mass. Ignored while the body is kinematic: switch
    // kinematic off first, then add the force.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    friend class Internal::PhysicsScene;
    void MarkChanged();

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;

    Vec3 _velocity{0.0f};
    Vec3 _angularVelocity{0.0f};
    Vec3 _pendingForce{0.0f};
    bool _velocityChanged = false;

    Internal::PhysicsScene* _scene = nullptr;
    std::int32_t _slot = -1;
};

}  // namespace Engine
