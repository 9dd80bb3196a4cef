#pragma once
// The Bullet side of PhysicsWorld: which collision objects stand for which components, keeping
// them in step with the scene, and the trigger pairs.
//
// Components only flag changes (registered, unregistered, switched, resized); Sync() applies them
// before every step and every ray cast, so a change made anywhere (a hook inside the trigger walk
// included) never touches Bullet while it is busy, and the order in which an object's components
// wake up does not matter.
//
// Bullet objects:
//   - each RigidBody: one btRigidBody whose compound shape holds the body's solid colliders
//     (none for a kinematic body without solid colliders: it has nothing to push);
//   - each trigger (with or without a body) and each body-less solid collider: a btCollisionObject
//     of its own that follows its object's transform. Triggers carry CF_NO_CONTACT_RESPONSE.
// Trigger overlaps are tested by us (a GJK distance test per pair of bounds that overlap), not by
// Bullet's contact generation: a yes or no is all a trigger needs, and it costs a fraction.

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class Collider;
class RigidBody;
class Transform;
class World;
}  // namespace Engine

namespace Engine::Internal {

class PhysicsScene {
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void BodyChanged(RigidBody& body);

    Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);

    // Sync, step, write back, report trigger pairs.
    void Step(World& world, float dt);
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                      bool hitTriggers);

    struct BodyEntry;
    enum class Built : std::uint8_t { Nothing, StandAlone, Child };

    struct ColliderEntry {
        Collider* Owner = nullptr;
        std::uint32_t Id = 0;  // a new one on every registration; orders the trigger pairs
        bool Dirty = true;
        Built Mode = Built::Nothing;
        RigidBody* AttachedBody = nullptr;  // as resolved when built
        BodyEntry* Body = nullptr;          // Child: the body whose compound holds this one
        // StandAlone
        std::unique_ptr<btCollisionShape> Shape;
        std::unique_ptr<btCollisionObject> Object;
        std::uint64_t Stamp = 0;
        Vec3 Scale{1.0f};
        // Child: the change stamp of the path from the body's object down to this collider's.
        std::uint64_t RelativeStamp = 0;
    };

    struct BodyEntry {
        RigidBody* Owner = nullptr;
        bool Dirty = true;
        std::vector<ColliderEntry*> Children;  // in compound order
        std::vector<std::unique_ptr<btCollisionShape>> Shapes;
        std::unique_ptr<btCompoundShape> Compound;
        std::unique_ptr<btRigidBody> Rigid;
        bool Kinematic = false;  // as built
        std::uint64_t Stamp = 0;
        Vec3 Scale{1.0f};
        // Where the Bullet body sits in the object's frame: the centre of the solid colliders of a
        // dynamic body (so it turns about its own volume), the object's origin otherwise.
        btTransform CentreOfMass = btTransform::getIdentity();
    };

    // The collider behind a Bullet object and a compound child index (-1 when not a compound).
    static const ColliderEntry* EntryOf(const btCollisionObject* object, int childIndex);

private:
    struct Pair {
        std::uint64_t Key;  // lower id in the high half
        Collider* A;
        Collider* B;
        std::uint32_t IdA;
        std::uint32_t IdB;
    };
    enum class Contact : std::uint8_t { Enter, Stay, Exit };
    struct PairEvent {
        Pair P;
        Contact Kind;
    };

    void Sync();
    BodyEntry* ResolveBody(const Collider& collider) const;
    void TearDown(ColliderEntry& entry);
    void BuildStandAlone(ColliderEntry& entry);
    void RebuildBody(BodyEntry& body);
    // The Bullet body's world placement for the object's current world placement.
    static btTransform BodyWorldOf(const BodyEntry& body, const Transform& t);
    // The volume-weighted centre of a body's solid colliders, in its object's frame.
    static btTransform CentreOfColliders(const BodyEntry& body, const Transform& t);
    void DestroyBodyObjects(BodyEntry& body);
    void PushBodyTransform(BodyEntry& body);
    void PushStandAloneTransform(ColliderEntry& entry);
    void WriteBack();
    // Bullet's narrow phase for every overlapping pair of bounds: solid pairs go to Bullet's own
    // contact generation; pairs with a trigger are kept for CollectPairs, which only needs to
    // know whether they overlap (no contact points, no penetration depth).
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    void CollectPairs();
    void AddPair(const ColliderEntry& a, const ColliderEntry& b);
    void ReportPairs(World& world);
    void Send(World& world, Collider& receiver, Collider& other, Contact kind);
    bool IsRegistered(const Collider* collider, std::uint32_t id) const;
    void ForgetPairsOf(std::uint32_t id);

    // Bullet's parts, in the order they are built (and torn down in reverse).
    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    // A body with no solid collider still falls; it gets this stand-in, which meets nothing.
    std::unique_ptr<btSphereShape> _placeholder;

    std::vector<std::unique_ptr<ColliderEntry>> _colliders;
    std::vector<std::unique_ptr<BodyEntry>> _bodies;
    std::uint32_t _nextId = 1;
    bool _structureDirty = false;  // something was flagged since the last Sync
    bool _resolveAll = false;      // a body came or went: colliders may belong elsewhere now

    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> _candidates;
    std::vector<Pair> _pairs;  // overlapping trigger pairs of the last step, sorted by Key
    std::vector<Pair> _current;
    std::vector<PairEvent> _events;
};

}  // namespace Engine::Internal
