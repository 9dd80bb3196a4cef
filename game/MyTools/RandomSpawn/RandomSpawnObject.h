#pragma once
// An object that pops out of a point: Spawn puts it at the start point with no size, grows it to
// its normal size in the first half of _durationAnim while it hops once (_jumpPower high) to a
// random point on the ring between _minMaxRadius.x and .y around the drop point, and lands after
// _durationAnim. The landing height is half the collider's world height as it was when Spawn was
// called, whatever the drop point's height, so an object standing on the ground at y = 0 lands
// standing. Physics is off for the hop (collider disabled, body kinematic) and back on before
// onFinish runs. A second Spawn kills the first hop where it is; its onFinish never runs.
//
// Random draws, in this order: a point inside the unit circle (its direction), then the distance.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/SequenceHandle.h"

#include <functional>

namespace Engine {
class Collider;
class RigidBody;
}  // namespace Engine

namespace MyTools::RandomSpawn {

class RandomSpawnObject final : public Engine::Component {
public:
    void Spawn(Engine::Vec3 position, Engine::Vec3 positionDrop, std::function<void()> onFinish = {});

    bool IsSpawning() const { return _currentTween.IsAlive(); }
    // Where the hop under way lands.
    Engine::Vec3 LandingPoint() const { return _landingPoint; }

    void SetDurationAnim(float seconds) { _durationAnim = seconds; }
    void SetJumpPower(float height) { _jumpPower = height; }
    void SetMinMaxRadius(Engine::Vec2 radii) { _minMaxRadius = radii; }

    void Awake() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    float _durationAnim = 1.0f;
    float _jumpPower = 1.0f;
    Engine::Vec2 _minMaxRadius{0.0f};
    Engine::Tween::SequenceHandle _currentTween;
    Engine::Vec3 _scale{1.0f};
    Engine::Ref<Engine::RigidBody> _rigidBody;
    Engine::Ref<Engine::Collider> _collider;
    Engine::Vec3 _landingPoint{0.0f};
};

}  // namespace MyTools::RandomSpawn
