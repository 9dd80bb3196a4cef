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
//     (for a kinematic body without solid colliders, an empty compound, out of the world);
//   - each trigger (with or without a body) and each body-less solid collider: a btCollisionObject
//     of its own that follows its object's transform. Triggers carry CF_NO_CONTACT_RESPONSE.
// Trigger overlaps are tested by us (a GJK distance test per pair of bounds that overlap), not by
// Bullet's contact generation: a yes or no is all a trigger needs, and it costs a fraction. A pair
// neither of whose sides moved or was rebuilt since the last step keeps the last step's answer, so
// a scene of resting objects costs no tests.
//
// Departures are batched: a collider or body that leaves hands its Bullet objects to a list, and
// the next Sync (or FlushDepartures, at the end of every frame) takes them all out of Bullet with
// one walk over its pair cache and forgets their trigger pairs with one walk over ours, so tearing
// a level down is linear in its colliders instead of quadratic.
//
// Switches happen in place where the shape stays: a body-less collider switched between trigger
// and solid, and a body switched between kinematic and dynamic (or given a new mass, gravity or
// drag), keep their Bullet objects; flags, mass and broadphase groups change, and the object's
// pairs are brought in line by PairCache::Regroup. A kinematic body with nothing solid has a
// btRigidBody too, with an empty compound, kept out of Bullet's world (idle), so that a trigger
// of it turned solid (a finished roll's main volume) joins that compound with its own shape and
// the same body enters the world as it switches to dynamic. A collider that leaves a compound, a
// body turning dynamic with nothing solid, and a new scale are built again.

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/PairCache.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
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
    // Its geometry changed: the shape is built again.
    void ColliderChanged(Collider& collider);
    // Switched between trigger and solid: in place where it stays a Bullet object of its own.
    void TriggerSwitched(Collider& collider);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    // Kinematic, mass, gravity or drag changed: in place while the body keeps its Bullet body.
    void BodyChanged(RigidBody& body);

    Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);

    // Sync, step, write back, report trigger pairs.
    void Step(World& world, float dt);
    // Takes what left since the last Sync out of Bullet (the world calls it at the end of a frame).
    void FlushDepartures();
    // Trigger pairs of the last step tested again, and answered from the last answer.
    std::size_t OverlapTests() const { return _overlapTests; }
    std::size_t OverlapsReused() const { return _overlapsReused; }
    const PhysicsCounts& Counts() const { return _counts; }
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                      bool hitTriggers);

    struct BodyEntry;
    enum class Built : std::uint8_t { Nothing, StandAlone, Child };

    struct ColliderEntry {
        Collider* Owner = nullptr;
        std::uint32_t Id = 0;  // a new one on every registration; orders the trigger pairs
        bool Dirty = true;
        bool Switched = false;  // trigger switched since the last Sync
        Built Mode = Built::Nothing;
        RigidBody* AttachedBody = nullptr;  // as resolved when built
        BodyEntry* Body = nullptr;          // Child: the body whose compound holds this one
        // StandAlone; for a Child that joined its body in place, its shape until the body takes it.
        std::unique_ptr<btCollisionShape> Shape;
        std::unique_ptr<btCollisionObject> Object;
        std::uint64_t Stamp = 0;
        Vec3 Scale{1.0f};
        // Child: the change stamp of the path from the body's object down to this collider's.
        std::uint64_t RelativeStamp = 0;
        // The pair generation in which its Bullet placement or shape last changed.
        std::uint64_t Moved = 0;
    };

    struct BodyEntry {
        RigidBody* Owner = nullptr;
        bool Dirty = true;
        bool Switched = false;  // settings changed since the last Sync
        bool Grown = false;     // colliders joined Children in place since the last Sync, shapes and all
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
        // Stand-alone colliders (triggers) that belong to this body.
        std::vector<ColliderEntry*> Attached;
        // The pair generation in which the body's Bullet placement last changed, and that placement.
        std::uint64_t Moved = 0;
        btTransform LastWorld = btTransform::getIdentity();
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
    // A switch of trigger made in place; false when it needs the collider built again (it leaves
    // a body's compound, or joins one that has no compound).
    bool SwitchInPlace(ColliderEntry& entry);
    // A trigger of a body turned solid: its own object leaves, its shape goes to the body's
    // compound at the body's turn in Sync. False when the body has no compound to take it.
    bool JoinBody(ColliderEntry& entry);
    void RebuildBody(BodyEntry& body);
    // The body's settings and the colliders that joined it applied to its Bullet body in place,
    // or the body rebuilt when it needs another shape: a scale moved, or it turns dynamic with
    // nothing solid (it falls as the stand-in) or back.
    void ApplySettings(BodyEntry& body);
    // The body's frame, children, mass and groups made over for its kinematic flag and its
    // colliders as they are now, keeping its btRigidBody and compound.
    void Refit(BodyEntry& body);
    void Regroup(btCollisionObject& object, int group, int mask);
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
    void AttachTo(ColliderEntry& entry, BodyEntry* body);
    void Detach(ColliderEntry& entry);  // from the body it was attached to
    static std::uint64_t KeyOf(const ColliderEntry& a, const ColliderEntry& b);
    // Whether a and b overlap, from the last step's answer when neither moved since.
    bool TestOverlap(std::uint64_t key, bool unmoved, const btConvexShape& a, const btTransform& ta,
                     const btConvexShape& b, const btTransform& tb);

    // Bullet's parts, in the order they are built (and torn down in reverse).
    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<PairCache> _pairCache;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    // A body with no solid collider still falls; it gets this stand-in, which meets nothing.
    std::unique_ptr<btSphereShape> _placeholder;

    std::vector<std::unique_ptr<ColliderEntry>> _colliders;
    std::vector<std::unique_ptr<BodyEntry>> _bodies;
    // Entries of colliders and bodies that left, for the next ones to come.
    std::vector<std::unique_ptr<ColliderEntry>> _spareColliders;
    std::vector<std::unique_ptr<BodyEntry>> _spareBodies;
    std::uint32_t _nextId = 1;
    bool _structureDirty = false;  // something was flagged since the last Sync
    bool _resolveAll = false;      // a body came or went: colliders may belong elsewhere now

    // Bullet objects that left since the last Sync (with the shapes they hold), and the ids of the
    // colliders whose trigger pairs are still to be forgotten.
    struct Departure {
        std::unique_ptr<btCollisionObject> Object;
        std::unique_ptr<btCollisionShape> Shape;
        std::vector<std::unique_ptr<btCollisionShape>> Shapes;
        std::unique_ptr<btCompoundShape> Compound;
    };
    void Depart(Departure departure);
    std::vector<Departure> _departures;
    std::vector<btBroadphaseProxy*> _leavingProxies;  // FlushDepartures' scratch
    bool _syncing = false;
    std::vector<std::uint32_t> _departedIds;

    // Bumped after every pair collection; an entry whose Moved equals it moved since the last one.
    std::uint64_t _generation = 1;
    // Last step's answers for trigger against compound child, by pair key (the answers between
    // stand-alone objects live in Bullet's pairs).
    std::unordered_map<std::uint64_t, bool> _overlaps;
    std::unordered_map<std::uint64_t, bool> _nextOverlaps;
    std::size_t _overlapTests = 0;
    std::size_t _overlapsReused = 0;
    PhysicsCounts _counts;

    // Pairs of bounds with a trigger in them, from this step's dispatch; the Bullet pair stays
    // where it is until CollectPairs (nothing adds or removes pairs in between).
    struct Candidate {
        const btCollisionObject* Trigger;
        const btCollisionObject* Other;
        btBroadphasePair* Pair;
    };
    std::vector<Candidate> _candidates;
    std::vector<Pair> _pairs;  // overlapping trigger pairs of the last step, sorted by Key
    std::vector<Pair> _current;
    std::vector<PairEvent> _events;
};

}  // namespace Engine::Internal
