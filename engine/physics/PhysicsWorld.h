#pragma once
// PhysicsWorld: the world module that runs Bullet for the scenes of one World.
//
//   auto& physics = Engine::PhysicsWorld::Of(world);   // get or create
//   if (auto hit = physics.Raycast(ray)) hit->Collider->GetObject() ...
//
// Every fixed step (0.02 s, World::AddFixedStepCallback) it
//   1. brings Bullet up to date: colliders and bodies enabled, disabled, switched or resized since
//      the last step; kinematic bodies and stand-alone colliders take their objects' world
//      transforms (only those whose transform changed);
//   2. steps the simulation;
//   3. writes dynamic bodies' world positions and rotations back to their transforms;
//   4. reports trigger pairs: enter on the first step of an overlap, stay on every step of it (the
//      first included), exit on the first step without it. Hooks run here, inside the step.
// A hook may destroy objects, switch colliders or bodies, or cast rays: changes take effect at the
// next step (or ray cast), and a collider switched off during the walk gets no further hooks.
// A collider that leaves the world (disabled, deactivated, destroyed) ends its pairs without exit.

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace Engine {

class Collider;
class RigidBody;

namespace Internal {
class PhysicsScene;
}

// Whether a ray cast hits trigger colliders.
enum class QueryTriggers : std::uint8_t { UseGlobal, Collide, Ignore };

struct RaycastHit {
    Engine::Collider* Collider = nullptr;
    Vec3 Point{0.0f};   // world space
    Vec3 Normal{0.0f};  // world space, facing the ray's origin
    float Distance = 0.0f;
};

// How the physics world kept Bullet in step with the scene, counted since it was made.
struct PhysicsCounts {
    // btRigidBody objects made (every body gets one when it is built, and again when rebuilt).
    std::uint64_t BodiesBuilt = 0;
    // Bodies switched in place: kinematic to dynamic or back, or their solid colliders changed.
    std::uint64_t BodiesRefitted = 0;
    // Triggers of a body turned solid that joined its compound in place, and how many of those
    // brought the shape they had (the others had changed scale since it was made).
    std::uint64_t CollidersJoined = 0;
    std::uint64_t ShapesKept = 0;
};

class PhysicsWorld {
public:
    // Every layer except IgnoreRaycastLayer.
    static constexpr std::uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);
    static constexpr std::uint32_t AllLayers = ~0u;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // How far a ray without a length reaches, in world units.
    static constexpr float UnlimitedRayLength = 10000.0f;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world's physics module, added on first use.
    static PhysicsWorld& Of(World& world);

    // (0, -9.81, 0) unless set.
    Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);

    // Whether ray casts with QueryTriggers::UseGlobal hit triggers; true unless set.
    bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }

    // The nearest enabled collider the ray hits within maxDistance (Infinity: no limit), among
    // colliders whose object's layer is in layerMask. A ray starting inside a volume does not hit
    // that volume. Empty if nothing is hit.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Infinity,
                                      std::uint32_t layerMask = DefaultRaycastLayers,
                                      QueryTriggers queryTriggers = QueryTriggers::UseGlobal);

    // One physics step of dt seconds, now. The frame loop calls it; benchmarks may too.
    void Simulate(float dt);
    // Steps simulated so far.
    std::uint64_t StepCount() const { return _stepCount; }
    const PhysicsCounts& Counts() const;

private:
    friend class Collider;
    friend class RigidBody;
    Internal::PhysicsScene& Scene() { return *_scene; }

    World& _world;
    std::unique_ptr<Internal::PhysicsScene> _scene;
    CallbackId _fixedStep = 0;
    CallbackId _endOfFrame = 0;
    bool _queriesHitTriggers = true;
    std::uint64_t _stepCount = 0;
};

}  // namespace Engine
