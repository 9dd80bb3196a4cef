/*
 * Runs a scripted hop with physics switched off, then hands the object back to physics. Awake must
 * come before Spawn, since it finds the body and collider and remembers the full size. Spawn stops
 * any earlier hop, places the object, draws a landing point and builds one sequence whose end
 * restores physics and then reports.
 */
#include "MyTools/RandomSpawn/RandomSpawnObject.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenSystem.h"

namespace MyTools::RandomSpawn {

void RandomSpawnObject::VisitFields(Engine::FieldVisitor& v) {
    v.Field("_durationAnim", _durationAnim, Engine::Required);
    v.Field("_jumpPower", _jumpPower, Engine::Required);
    v.Field("_minMaxRadius", _minMaxRadius, Engine::Required);
}

void RandomSpawnObject::Awake() {
    _rigidBody = GetObject().GetComponent<Engine::RigidBody>();
    _collider = GetObject().GetComponent<Engine::Collider>();
    // Taken once here, because Spawn sets the scale to 0 and a later Spawn may interrupt the
    // growth; both still grow to this size.
    _scale = GetTransform().LocalScale();
}

void RandomSpawnObject::Spawn(Engine::Vec3 position, Engine::Vec3 positionDrop,
                              std::function<void()> onFinish) {
    _currentTween.Kill();
    _currentTween = {};
    Engine::Collider* collider = _collider.Get();
    Engine::RigidBody* body = _rigidBody.Get();
    if (collider == nullptr || body == nullptr) {
        Engine::Log::Error("'{}' cannot spawn: it needs a rigid body and a collider on its object",
                           GetObject().Name());
        return;
    }
    // Read before the collider is disabled and the object shrunk to nothing, when the bounds would
    // no longer give its height.
    const float height = collider->Bounds().Size.y;
    collider->SetEnabled(false);
    body->SetIsKinematic(true);

    Engine::Transform& t = GetTransform();
    t.SetLocalScale(Engine::Vec3(0.0f));
    t.SetPosition(position);

    Engine::Random& random = GetWorld().GetRandom();
    const Engine::Vec2 inside = random.InsideUnitCircle();
    const float length = glm::length(inside);
    // A draw almost at the centre has no usable direction; it becomes zero, and the object lands
    // straight at the drop point's x and z.
    const Engine::Vec2 direction = length > 0.00001f ? inside / length : Engine::Vec2(0.0f);
    const float radius = random.Range(_minMaxRadius.x, _minMaxRadius.y);
    // The circle's second component goes along X, its first along Z.
    _landingPoint = {positionDrop.x + direction.y * radius, height * 0.5f,
                     positionDrop.z + direction.x * radius};

    auto& tweens = Engine::Tween::TweenSystem::Of(GetWorld());
    _currentTween = tweens.Sequence();
    _currentTween.Append(tweens.Scale(t, _scale, _durationAnim * 0.5f));
    // Join starts the jump together with the growth: at a duration of 1 s the object is full size
    // at 0.5 s and lands at 1 s.
    _currentTween.Join(tweens.Jump(t, _landingPoint, _jumpPower, _durationAnim));
    Engine::Ref<Engine::Collider> colliderRef = collider;
    Engine::Ref<Engine::RigidBody> bodyRef = body;
    _currentTween.OnComplete([colliderRef, bodyRef, finish = std::move(onFinish)] {
        if (Engine::Collider* c = colliderRef.Get()) {
            c->SetEnabled(true);
        }
        if (Engine::RigidBody* b = bodyRef.Get()) {
            // Set without regard to the state before the hop, so a body authored kinematic is
            // dynamic after landing.
            b->SetIsKinematic(false);
        }
        if (finish) {
            finish();
        }
    });
    _currentTween.LinkTo(GetObject());
}

}  // namespace MyTools::RandomSpawn
