/*
 * Ties a physics scene to its World's frame: each fixed step simulates, and each end of frame
 * flushes departed objects. Gravity, counts and ray casts go to the scene; the trigger-query
 * default and step count stay here.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/internal/PhysicsScene.h"

namespace Engine {

PhysicsWorld::PhysicsWorld(World& world) : _world(world), _scene(std::make_unique<Internal::PhysicsScene>()) {
    _fixedStep = _world.AddFixedStepCallback([this](float dt) { Simulate(dt); });
    // What was destroyed this frame leaves Bullet in one batch, in the frame it went.
    _endOfFrame = _world.AddPhaseCallback(FramePhase::EndOfFrame, [this] { _scene->FlushDepartures(); });
}

PhysicsWorld::~PhysicsWorld() {
    // Both callbacks capture this, so they must go before _scene is destroyed.
    _world.RemoveCallback(_fixedStep);
    _world.RemoveCallback(_endOfFrame);
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
    if (PhysicsWorld* physics = world.FindModule<PhysicsWorld>()) {
        return *physics;
    }
    return world.AddModule(std::make_unique<PhysicsWorld>(world));
}

const PhysicsCounts& PhysicsWorld::Counts() const {
    return _scene->Counts();
}

Vec3 PhysicsWorld::Gravity() const {
    return _scene->Gravity();
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    _scene->SetGravity(gravity);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                                QueryTriggers queryTriggers) {
    // Collide gives true and Ignore false whatever the world's setting; only UseGlobal reads it.
    const bool hitTriggers = queryTriggers == QueryTriggers::UseGlobal
                                 ? _queriesHitTriggers
                                 : queryTriggers == QueryTriggers::Collide;
    return _scene->Raycast(ray, maxDistance, layerMask, hitTriggers);
}

void PhysicsWorld::Simulate(float dt) {
    _scene->Step(_world, dt);
    // Counted after the step, so a trigger hook running inside the first step still reads 0.
    ++_stepCount;
}

}  // namespace Engine
