#include "engine/physics/internal/PhysicsScene.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/Shapes.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace Engine::Internal {

namespace {

// What a Bullet object's user index says it stands for.
constexpr int ColliderTag = 1;
constexpr int BodyTag = 2;
// Handed to the departures and not yet out of Bullet.
constexpr int LeavingTag = 3;

// Broadphase groups. Pairs that can neither push nor report (static or kinematic against static or
// kinematic, when neither is a trigger) are never even looked at.
constexpr int StaticGroup = 1;
constexpr int KinematicGroup = 2;
constexpr int DynamicGroup = 4;
constexpr int TriggerGroup = 8;
constexpr int EveryGroup = StaticGroup | KinematicGroup | DynamicGroup | TriggerGroup;
// Bullet keeps a pair only if each side's group is in the other's mask. This mask is 4 | 8 = 12,
// so static against static gives 1 & 12 = 0 and is dropped, while static against dynamic gives 4 &
// 12 and 1 & 15, both non-zero, and is kept.
constexpr int StaticMask = DynamicGroup | TriggerGroup;
constexpr int KinematicMask = DynamicGroup | TriggerGroup;

bool SameBits(const btTransform& a, const btTransform& b) {
    return std::memcmp(&a, &b, sizeof(btTransform)) == 0;
}

// Send casts its Contact value to int for this, so the case numbers have to follow the order of
// that enum.
const char* HookName(int kind) {
    switch (kind) {
        case 0:
            return "OnTriggerEnter";
        case 1:
            return "OnTriggerStay";
        default:
            return "OnTriggerExit";
    }
}

// The nearest accepted hit along a ray. Bullet asks per broadphase object (needsCollision) and per
// compound child (addSingleResult, with the child index), so layers and trigger filtering work per
// collider even inside one compound body.
class NearestRay final : public btCollisionWorld::RayResultCallback {
public:
    NearestRay(std::uint32_t layerMask, bool hitTriggers)
        : _layerMask(layerMask), _hitTriggers(hitTriggers) {}

    Collider* Hit = nullptr;
    btVector3 Normal{0, 0, 0};

    // Replaces Bullet's group and mask test, so layers and trigger state alone decide. A compound
    // is let through whole, because its children may lie on different layers and are checked one
    // by one in addSingleResult. A body without children carries only the placeholder sphere,
    // which a ray must not hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() == ColliderTag) {
            return Accepts(*static_cast<const PhysicsScene::ColliderEntry*>(object->getUserPointer())->Owner);
        }
        if (object->getUserIndex() == BodyTag) {
            return !static_cast<const PhysicsScene::BodyEntry*>(object->getUserPointer())->Children.empty();
        }
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        const PhysicsScene::ColliderEntry* entry = PhysicsScene::EntryOf(result.m_collisionObject, child);
        // Hits arrive in no fixed order, so a farther one is turned down by returning the fraction
        // already held. With hits at 0.5, 0.3 and 0.4 the second one stays. On equal fractions the
        // first one wins.
        if (entry == nullptr || !Accepts(*entry->Owner) || result.m_hitFraction >= m_closestHitFraction) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        Hit = entry->Owner;
        Normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }

private:
    bool Accepts(const Collider& c) const {
        const int layer = c.GetObject().Layer();
        // Layer 3 passes a mask of 8, since (8 >> 3) & 1 is 1. The shift needs a layer in 0..31.
        return ((_layerMask >> layer) & 1u) != 0 && (_hitTriggers || !c.IsTrigger());
    }

    std::uint32_t _layerMask;
    bool _hitTriggers;
};

// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, 4.4 MB written
// through when the world is made. Our scenes have a few dozen bodies and a few hundred pairs; a
// level that needs more than the pool gets the rest from the heap, which Bullet does by itself.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

}  // namespace

PhysicsScene::PhysicsScene()
    : _configuration(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _pairCache(std::make_unique<PairCache>()),
      _broadphase(std::make_unique<btDbvtBroadphase>(_pairCache.get())),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _world(std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _configuration.get())),
      _placeholder(std::make_unique<btSphereShape>(0.05f)) {
    _world->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Bullet refreshes the bounds of active objects itself; the ones we move, we refresh as we
    // move them, so that a ray cast between steps sees them where they are.
    _world->setForceUpdateAllAabbs(false);
    _dispatcher->setNearCallback(&PhysicsScene::NearCallback);
}

PhysicsScene::~PhysicsScene() {
    // Everything registered has normally left by now (components unregister when disabled, and the
    // world tears scenes down before its modules); whatever is left is cut loose here.
    FlushDepartures();
    for (auto& entry : _colliders) {
        if (entry->Object) {
            _world->removeCollisionObject(entry->Object.get());
        }
        entry->Owner->_scene = nullptr;
        entry->Owner->_slot = -1;
    }
    for (auto& body : _bodies) {
        DestroyBodyObjects(*body);
        body->Owner->_scene = nullptr;
        body->Owner->_slot = -1;
    }
    _colliders.clear();
    _bodies.clear();
}

// --- Registration ---------------------------------------------------------------------------------

namespace {

// What a fresh entry takes over from the one it replaces: a body's lists keep their room.
void KeepRoom(PhysicsScene::ColliderEntry& /*fresh*/, PhysicsScene::ColliderEntry& /*old*/) {}
void KeepRoom(PhysicsScene::BodyEntry& fresh, PhysicsScene::BodyEntry& old) {
    fresh.Children.swap(old.Children);
    fresh.Attached.swap(old.Attached);
}

// The entry of something that left, made as new for the next one, or a new entry. A level torn
// down and the next one built reuse each other's entries.
template <class Entry>
std::unique_ptr<Entry> Reuse(std::vector<std::unique_ptr<Entry>>& spares) {
    if (spares.empty()) {
        return std::make_unique<Entry>();
    }
    std::unique_ptr<Entry> entry = std::move(spares.back());
    spares.pop_back();
    Entry fresh;
    KeepRoom(fresh, *entry);
    *entry = std::move(fresh);
    return entry;
}

}  // namespace

void PhysicsScene::AddCollider(Collider& collider) {
    assert(collider._scene == nullptr && "collider registered twice");
    auto entry = Reuse(_spareColliders);
    entry->Owner = &collider;
    entry->Id = _nextId++;
    collider._scene = this;
    collider._slot = static_cast<std::int32_t>(_colliders.size());
    _colliders.push_back(std::move(entry));
    _structureDirty = true;
}

void PhysicsScene::RemoveCollider(Collider& collider) {
    assert(collider._scene == this && "collider belongs to another physics world");
    const auto slot = static_cast<std::size_t>(collider._slot);
    ColliderEntry& entry = *_colliders[slot];
    TearDown(entry);
    _departedIds.push_back(entry.Id);
    _spareColliders.push_back(std::move(_colliders[slot]));
    if (slot + 1 != _colliders.size()) {
        _colliders[slot] = std::move(_colliders.back());
        _colliders[slot]->Owner->_slot = static_cast<std::int32_t>(slot);
    }
    _colliders.pop_back();
    collider._scene = nullptr;
    collider._slot = -1;
}

void PhysicsScene::ColliderChanged(Collider& collider) {
    _colliders[static_cast<std::size_t>(collider._slot)]->Dirty = true;
    _structureDirty = true;
}

void PhysicsScene::TriggerSwitched(Collider& collider) {
    _colliders[static_cast<std::size_t>(collider._slot)]->Switched = true;
    _structureDirty = true;
}

void PhysicsScene::AddBody(RigidBody& body) {
    assert(body._scene == nullptr && "rigid body registered twice");
    auto entry = Reuse(_spareBodies);
    entry->Owner = &body;
    body._scene = this;
    body._slot = static_cast<std::int32_t>(_bodies.size());
    _bodies.push_back(std::move(entry));
    _structureDirty = true;
    _resolveAll = true;
}

void PhysicsScene::RemoveBody(RigidBody& body) {
    assert(body._scene == this && "rigid body belongs to another physics world");
    const auto slot = static_cast<std::size_t>(body._slot);
    BodyEntry& entry = *_bodies[slot];
    for (ColliderEntry* child : entry.Children) {
        child->Mode = Built::Nothing;
        child->Body = nullptr;
        child->AttachedBody = nullptr;
        child->Dirty = true;
    }
    entry.Children.clear();
    for (ColliderEntry* c : entry.Attached) {
        c->AttachedBody = nullptr;
        c->Dirty = true;
    }
    entry.Attached.clear();
    DestroyBodyObjects(entry);
    _spareBodies.push_back(std::move(_bodies[slot]));
    if (slot + 1 != _bodies.size()) {
        _bodies[slot] = std::move(_bodies.back());
        _bodies[slot]->Owner->_slot = static_cast<std::int32_t>(slot);
    }
    _bodies.pop_back();
    body._scene = nullptr;
    body._slot = -1;
    _structureDirty = true;
    _resolveAll = true;
}

void PhysicsScene::BodyChanged(RigidBody& body) {
    _bodies[static_cast<std::size_t>(body._slot)]->Switched = true;
    _structureDirty = true;
}

Vec3 PhysicsScene::Gravity() const {
    return ToVec3(_world->getGravity());
}

void PhysicsScene::SetGravity(Vec3 gravity) {
    _world->setGravity(ToBt(gravity));
    for (auto& body : _bodies) {
        if (body->Rigid && !body->Kinematic) {
            body->Rigid->activate();
        }
    }
}

// --- Keeping Bullet in step with the scene --------------------------------------------------------

PhysicsScene::BodyEntry* PhysicsScene::ResolveBody(const Collider& collider) const {
    for (const SceneObject* o = &collider.GetObject(); o != nullptr; o = o->ParentObject()) {
        for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
            auto* body = dynamic_cast<RigidBody*>(&o->ComponentAt(i));
            // Being registered here is the test for a usable body, and it also makes _slot a valid
            // index.
            if (body != nullptr && body->_scene == this) {
                return _bodies[static_cast<std::size_t>(body->_slot)].get();
            }
        }
    }
    return nullptr;
}

void PhysicsScene::Sync() {
    FlushDepartures();
    // Rebuilds inside Sync take their old objects out at once, in the order they always did:
    // Bullet's pair cache then changes exactly as it did before departures were batched.
    _syncing = true;
    if (_structureDirty) {
        _structureDirty = false;
        if (_resolveAll) {
            _resolveAll = false;
            for (auto& e : _colliders) {
                if (e->Dirty) {
                    continue;
                }
                BodyEntry* body = ResolveBody(*e->Owner);
                RigidBody* owner = body != nullptr ? body->Owner : nullptr;
                const bool child = body != nullptr && !e->Owner->IsTrigger();
                // A switched collider is still built as it was before its switch: it stays where
                // it is if it still belongs there, and the switch decides the rest.
                const bool asChild = e->Switched ? e->Mode == Built::Child : child;
                e->Dirty = !(asChild ? e->Mode == Built::Child && e->Body == body
                                     : e->Mode == Built::StandAlone && e->AttachedBody == owner);
            }
        }
        for (auto& e : _colliders) {
            if (!e->Dirty) {
                if (!e->Switched) {
                    continue;
                }
                e->Switched = false;
                if (SwitchInPlace(*e)) {
                    continue;
                }
            }
            e->Dirty = false;
            e->Switched = false;
            TearDown(*e);
            BodyEntry* body = ResolveBody(*e->Owner);
            if (body != nullptr && !e->Owner->IsTrigger()) {
                e->Mode = Built::Child;
                e->Body = body;
                body->Children.push_back(e.get());
                body->Dirty = true;
            } else {
                BuildStandAlone(*e);
            }
            AttachTo(*e, body);
        }
        for (auto& b : _bodies) {
            if (b->Dirty) {
                RebuildBody(*b);
            } else if (b->Switched || b->Grown) {
                ApplySettings(*b);
            }
        }
    }
    for (auto& b : _bodies) {
        PushBodyTransform(*b);
    }
    for (auto& e : _colliders) {
        if (e->Mode == Built::StandAlone) {
            PushStandAloneTransform(*e);
        }
    }
    _syncing = false;
}

void PhysicsScene::AttachTo(ColliderEntry& entry, BodyEntry* body) {
    Detach(entry);
    if (body != nullptr) {
        entry.AttachedBody = body->Owner;
        body->Attached.push_back(&entry);
    }
}

void PhysicsScene::Detach(ColliderEntry& entry) {
    if (entry.AttachedBody == nullptr) {
        return;
    }
    // Attached only to a body registered here: RemoveBody lets go of its colliders first.
    assert(entry.AttachedBody->_scene == this && "a collider attached to a body that left");
    std::erase(_bodies[static_cast<std::size_t>(entry.AttachedBody->_slot)]->Attached, &entry);
    entry.AttachedBody = nullptr;
}

void PhysicsScene::Depart(Departure departure) {
    if (departure.Object) {
        // Nothing reaches the entry it stood for through it any more.
        departure.Object->setUserPointer(nullptr);
        departure.Object->setUserIndex(LeavingTag);
    }
    _departures.push_back(std::move(departure));
    if (_syncing) {
        FlushDepartures();
    }
}

namespace {

// Below this many departures at once, each leaves on its own: one walk of the pair cache per
// object costs less than marking.
constexpr std::size_t BatchedDepartures = 32;

}  // namespace

void PhysicsScene::FlushDepartures() {
    if (!_departures.empty()) {
        if (_departures.size() >= BatchedDepartures) {
            _leavingProxies.clear();
            for (const Departure& d : _departures) {
                if (btBroadphaseProxy* proxy = d.Object->getBroadphaseHandle()) {
                    _leavingProxies.push_back(proxy);
                }
            }
            _pairCache->RemovePairsOf(_leavingProxies, _dispatcher.get());
            _pairCache->SetLeavingWithoutPairs(true);
        }
        for (Departure& d : _departures) {
            if (auto* rigid = btRigidBody::upcast(d.Object.get())) {
                _world->removeRigidBody(rigid);
            } else {
                _world->removeCollisionObject(d.Object.get());
            }
        }
        _pairCache->SetLeavingWithoutPairs(false);
        _departures.clear();
    }
    if (!_departedIds.empty()) {
        std::sort(_departedIds.begin(), _departedIds.end());
        auto departed = [this](std::uint32_t id) {
            return std::binary_search(_departedIds.begin(), _departedIds.end(), id);
        };
        std::erase_if(_pairs, [&](const Pair& p) { return departed(p.IdA) || departed(p.IdB); });
        _departedIds.clear();
    }
}

void PhysicsScene::TearDown(ColliderEntry& entry) {
    if (entry.Mode == Built::StandAlone) {
        Departure d;
        d.Object = std::move(entry.Object);
        d.Shape = std::move(entry.Shape);
        Depart(std::move(d));
    } else if (entry.Mode == Built::Child && entry.Body != nullptr) {
        // The compound keeps its child shapes until the body is rebuilt at the next Sync; no query
        // runs before that. A shape that joined in place and was not taken yet is in no compound.
        std::erase(entry.Body->Children, &entry);
        entry.Body->Dirty = true;
        entry.Shape.reset();
        _structureDirty = true;
    }
    entry.Mode = Built::Nothing;
    entry.Body = nullptr;
    Detach(entry);
}

void PhysicsScene::BuildStandAlone(ColliderEntry& entry) {
    Collider& c = *entry.Owner;
    const Transform& t = c.GetTransform();
    entry.Scale = t.LossyScale();
    entry.Stamp = t.ChangeStamp();
    entry.Shape = MakeShape(c.Shape(), entry.Scale);
    entry.Object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *entry.Object;
    object.setCollisionShape(entry.Shape.get());
    object.setWorldTransform(ShapeWorldTransform(c));
    object.setUserPointer(&entry);
    object.setUserIndex(ColliderTag);
    if (c.IsTrigger()) {
        object.setCollisionFlags(object.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    // It moves whenever its transform does, so it must never fall asleep.
    object.setActivationState(DISABLE_DEACTIVATION);
    const bool trigger = c.IsTrigger();
    _world->addCollisionObject(&object, trigger ? TriggerGroup : StaticGroup,
                               trigger ? EveryGroup : StaticMask);
    entry.Mode = Built::StandAlone;
    entry.Moved = _generation;
}

bool PhysicsScene::SwitchInPlace(ColliderEntry& entry) {
    const bool trigger = entry.Owner->IsTrigger();
    if (entry.Mode == Built::Child) {
        return !trigger;  // switched there and back: still a solid part of its body
    }
    if (entry.Mode != Built::StandAlone) {
        return false;
    }
    btCollisionObject& object = *entry.Object;
    if (!object.hasContactResponse() == trigger) {
        return true;  // switched there and back
    }
    if (entry.AttachedBody != nullptr) {
        // A body's solid colliders are parts of its compound; one that was its trigger joins it.
        return !trigger && JoinBody(entry);
    }
    const int flags = object.getCollisionFlags();
    object.setCollisionFlags(trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                     : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
    Regroup(object, trigger ? TriggerGroup : StaticGroup, trigger ? EveryGroup : StaticMask);
    entry.Moved = _generation;
    return true;
}

bool PhysicsScene::JoinBody(ColliderEntry& entry) {
    BodyEntry& body = *_bodies[static_cast<std::size_t>(entry.AttachedBody->_slot)];
    if (body.Dirty || !body.Rigid || !body.Compound) {
        return false;
    }
    // Its pairs as a trigger end with its object; the body's own are brought in line when it
    // takes the shape (Refit). The shape goes along unless the scale moved since it was made.
    Departure d;
    d.Object = std::move(entry.Object);
    const Vec3 scale = entry.Owner->GetTransform().LossyScale();
    if (scale != entry.Scale) {
        d.Shape = std::move(entry.Shape);
        entry.Shape = MakeShape(entry.Owner->Shape(), scale);
        entry.Scale = scale;
    } else {
        ++_counts.ShapesKept;
    }
    Depart(std::move(d));
    ++_counts.CollidersJoined;
    entry.Mode = Built::Child;
    entry.Body = &body;
    body.Children.push_back(&entry);
    body.Grown = true;
    return true;
}

void PhysicsScene::Regroup(btCollisionObject& object, int group, int mask) {
    _pairCache->Regroup(*static_cast<btDbvtProxy*>(object.getBroadphaseHandle()), group, mask, *_broadphase,
                        _dispatcher.get());
}

btTransform PhysicsScene::BodyWorldOf(const BodyEntry& body, const Transform& t) {
    return ToBt(t.Position(), t.Rotation()) * body.CentreOfMass;
}

btTransform PhysicsScene::CentreOfColliders(const BodyEntry& body, const Transform& t) {
    // Each collider weighs as much as its bounds hold, so a big volume far from the object's
    // origin pulls the centre to itself: a body whose animation carried its visible volume away
    // from the origin turns about that volume, not about the place the origin rests.
    const btTransform toObject = ToBt(t.Position(), t.Rotation()).inverse();
    btVector3 sum(0, 0, 0);
    btScalar weight = 0;
    for (std::size_t i = 0; i < body.Children.size(); ++i) {
        btVector3 low;
        btVector3 high;
        body.Shapes[i]->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 size = high - low;
        const btScalar volume = std::max(size.x() * size.y() * size.z(), btScalar(1e-9));
        sum += (toObject * ShapeWorldTransform(*body.Children[i]->Owner)).getOrigin() * volume;
        weight += volume;
    }
    btTransform centre = btTransform::getIdentity();
    centre.setOrigin(sum / weight);
    return centre;
}

void PhysicsScene::DestroyBodyObjects(BodyEntry& body) {
    if (body.Rigid && body.Rigid->getBroadphaseHandle() == nullptr) {
        // Never added to Bullet's world (an idle body): nothing there knows it.
        body.Rigid.reset();
    } else if (body.Rigid) {
        // The body holds its compound and that the shapes: they leave together.
        Departure d;
        d.Object = std::move(body.Rigid);
        d.Compound = std::move(body.Compound);
        d.Shapes = std::move(body.Shapes);
        Depart(std::move(d));
    }
    body.Rigid.reset();
    body.Compound.reset();
    body.Shapes.clear();
}

void PhysicsScene::RebuildBody(BodyEntry& body) {
    DestroyBodyObjects(body);
    body.Dirty = false;
    body.Switched = false;
    RigidBody& rb = *body.Owner;
    const Transform& t = rb.GetTransform();
    body.Stamp = t.ChangeStamp();
    body.Scale = t.LossyScale();
    body.Kinematic = rb._isKinematic;
    body.Moved = _generation;
    body.Grown = false;
    rb._velocityChanged = false;
    // Nothing to push and nothing to fall: an empty compound that meets nothing, for its triggers
    // to join when they turn solid.
    const bool idle = body.Kinematic && body.Children.empty();

    body.CentreOfMass = btTransform::getIdentity();
    btCollisionShape* shape = _placeholder.get();
    if (idle) {
        body.Compound = std::make_unique<btCompoundShape>();
        shape = body.Compound.get();
    } else if (!body.Children.empty()) {
        for (ColliderEntry* child : body.Children) {
            const Collider& c = *child->Owner;
            const Transform& ct = c.GetTransform();
            const Vec3 scale = ct.LossyScale();
            child->RelativeStamp = ct.ChangeStamp() - body.Stamp;
            child->Moved = _generation;
            // A collider that joined in place brings its shape, if made at this scale.
            if (!child->Shape || scale != child->Scale) {
                child->Shape = MakeShape(c.Shape(), scale);
            }
            child->Scale = scale;
            body.Shapes.push_back(std::move(child->Shape));
        }
        if (!body.Kinematic) {
            body.CentreOfMass = CentreOfColliders(body, t);
        }
        const btTransform toBody = BodyWorldOf(body, t).inverse();
        body.Compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.Children.size()));
        for (std::size_t i = 0; i < body.Children.size(); ++i) {
            body.Compound->addChildShape(toBody * ShapeWorldTransform(*body.Children[i]->Owner),
                                         body.Shapes[i].get());
        }
        shape = body.Compound.get();
    }

    const float mass = body.Kinematic ? 0.0f : std::max(rb._mass, RigidBody::MinimumMass);
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) {
        shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = BodyWorldOf(body, t);
    info.m_linearDamping = std::clamp(rb._drag, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(rb._angularDrag, 0.0f, 1.0f);
    body.Rigid = std::make_unique<btRigidBody>(info);
    btRigidBody& r = *body.Rigid;
    r.setUserPointer(&body);
    r.setUserIndex(BodyTag);
    if (!rb._useGravity) {
        r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    int group = DynamicGroup;
    int mask = EveryGroup;
    if (body.Kinematic) {
        r.setCollisionFlags(r.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        group = KinematicGroup;
        mask = KinematicMask;
    }
    ++_counts.BodiesBuilt;
    body.LastWorld = r.getWorldTransform();
    if (idle) {
        // Kept out of Bullet's world until it has something solid: nothing steps it, its bounds
        // are in no broadphase tree, and it leaves by being freed.
        return;
    }
    if (body.Children.empty()) {
        group = 0;  // the stand-in meets nothing
        mask = 0;
    }
    _world->addRigidBody(&r, group, mask);
    if (body.Kinematic) {
        r.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        if (!rb._useGravity) {
            r.setGravity(btVector3(0, 0, 0));
        }
        r.setLinearVelocity(ToBt(rb._velocity));
        r.setAngularVelocity(ToBt(rb._angularVelocity));
    }
}

namespace {

// A kinematic body with nothing solid: in the world, in no group, asleep.
bool IsIdle(const PhysicsScene::BodyEntry& body) {
    return body.Kinematic && body.Compound && body.Compound->getNumChildShapes() == 0;
}

}  // namespace

void PhysicsScene::ApplySettings(BodyEntry& body) {
    body.Switched = false;
    const bool grown = body.Grown;
    body.Grown = false;
    RigidBody& rb = *body.Owner;
    if (IsIdle(body)) {
        // Nothing of it has a size yet: the scale its colliders will have is what counts.
        body.Scale = rb.GetTransform().LossyScale();
    }
    // Only a new shape needs a new Bullet body: a body with nothing solid is an empty compound
    // while kinematic and the stand-in while dynamic, and a scale that moved makes new shapes.
    bool rebuild = !body.Rigid || (body.Children.empty() && rb._isKinematic != body.Kinematic) ||
                   ScaleChanged(rb.GetTransform().LossyScale(), body.Scale);
    for (const ColliderEntry* child : body.Children) {
        rebuild = rebuild || ScaleChanged(child->Owner->GetTransform().LossyScale(), child->Scale);
    }
    if (rebuild) {
        RebuildBody(body);
        return;
    }
    if (IsIdle(body) && body.Children.empty()) {
        return;  // idle, and staying so: it meets nothing, so nothing else of it counts yet
    }
    btRigidBody& r = *body.Rigid;
    r.setDamping(std::clamp(rb._drag, 0.0f, 1.0f), std::clamp(rb._angularDrag, 0.0f, 1.0f));
    r.setFlags(rb._useGravity ? r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                              : r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (grown) {
        // The colliders that joined take their place at the end of the compound, in the order
        // they joined; Refit puts every child where it stands in the body's frame.
        for (std::size_t i = body.Shapes.size(); i < body.Children.size(); ++i) {
            ColliderEntry& child = *body.Children[i];
            body.Shapes.push_back(std::move(child.Shape));
            body.Compound->addChildShape(btTransform::getIdentity(), body.Shapes.back().get());
        }
    }
    if (grown || rb._isKinematic != body.Kinematic) {
        Refit(body);
    } else if (!body.Kinematic) {
        const float mass = std::max(rb._mass, RigidBody::MinimumMass);
        btVector3 inertia(0, 0, 0);
        r.getCollisionShape()->calculateLocalInertia(mass, inertia);
        r.setMassProps(mass, inertia);
        r.updateInertiaTensor();
        r.activate();
    }
    if (!body.Kinematic) {
        r.setGravity(rb._useGravity ? _world->getGravity() : btVector3(0, 0, 0));
    }
}

void PhysicsScene::Refit(BodyEntry& body) {
    RigidBody& rb = *body.Owner;
    btRigidBody& r = *body.Rigid;
    const Transform& t = rb.GetTransform();
    const bool kinematic = rb._isKinematic;
    const bool wasKinematic = body.Kinematic;
    body.Kinematic = kinematic;
    body.Stamp = t.ChangeStamp();
    body.Scale = t.LossyScale();
    body.Moved = _generation;
    ++_counts.BodiesRefitted;
    // The body's frame moves to the centre of its colliders as they stand now (or back to the
    // object's origin), and its colliders are placed in the new frame, as a new body's would be.
    body.CentreOfMass = kinematic ? btTransform::getIdentity() : CentreOfColliders(body, t);
    const btTransform world = BodyWorldOf(body, t);
    const btTransform toBody = world.inverse();
    for (std::size_t i = 0; i < body.Children.size(); ++i) {
        ColliderEntry& child = *body.Children[i];
        child.RelativeStamp = child.Owner->GetTransform().ChangeStamp() - body.Stamp;
        child.Moved = _generation;
        body.Compound->updateChildTransform(static_cast<int>(i), toBody * ShapeWorldTransform(*child.Owner),
                                            false);
    }
    body.Compound->recalculateLocalAabb();
    r.setWorldTransform(world);
    r.setInterpolationWorldTransform(world);
    body.LastWorld = world;

    const float mass = kinematic ? 0.0f : std::max(rb._mass, RigidBody::MinimumMass);
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) {
        body.Compound->calculateLocalInertia(mass, inertia);
    }
    const int flags = r.getCollisionFlags();
    r.setCollisionFlags(kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT
                                  : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    r.setMassProps(mass, inertia);  // also marks it static (mass 0) or not, as Bullet tells kinematic
    r.updateInertiaTensor();
    // An idle body enters the world here, finding its pairs as any body added does; one in it
    // stays, and its pairs are brought in line with its new groups.
    const bool inWorld = r.getBroadphaseHandle() != nullptr;
    const int group = kinematic ? KinematicGroup : DynamicGroup;
    const int mask = kinematic ? KinematicMask : EveryGroup;
    // Bullet moves, and pulls down, only the bodies on this list; addRigidBody appends dynamic ones.
    if (inWorld && kinematic != wasKinematic) {
        btAlignedObjectArray<btRigidBody*>& moving = _world->getNonStaticRigidBodies();
        if (kinematic) {
            moving.remove(&r);
        } else {
            moving.push_back(&r);
        }
    }
    if (inWorld) {
        _world->updateSingleAabb(&r);
        Regroup(r, group, mask);
    } else {
        _world->addRigidBody(&r, group, mask);
    }
    if (kinematic) {
        // From rest, as a new kinematic body: its next placements give it its velocity.
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
        r.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        r.forceActivationState(ACTIVE_TAG);
        r.setDeactivationTime(0);
        r.setLinearVelocity(ToBt(rb._velocity));
        r.setAngularVelocity(ToBt(rb._angularVelocity));
    }
    rb._velocityChanged = false;
}

void PhysicsScene::PushBodyTransform(BodyEntry& body) {
    RigidBody& rb = *body.Owner;
    if (IsIdle(body)) {
        // It meets nothing: where it stands is taken when it gets something solid.
        rb._velocityChanged = false;
        rb._pendingForce = Vec3(0.0f);
        return;
    }
    const Transform& t = rb.GetTransform();
    const std::uint64_t stamp = t.ChangeStamp();
    if (stamp != body.Stamp) {
        if (ScaleChanged(t.LossyScale(), body.Scale)) {
            RebuildBody(body);
            return;
        }
        body.Stamp = stamp;
        if (body.Rigid) {
            const btTransform world = BodyWorldOf(body, t);
            // A kinematic body keeps its previous placement as the interpolation transform: Bullet
            // derives its velocity from the two, so it pushes what it runs into.
            body.Rigid->setWorldTransform(world);
            if (!body.Kinematic) {
                body.Rigid->setInterpolationWorldTransform(world);
                body.Rigid->activate();
            }
            _world->updateSingleAabb(body.Rigid.get());
        }
    }
    if (body.Compound) {
        bool moved = false;
        btTransform toBody;
        for (std::size_t i = 0; i < body.Children.size(); ++i) {
            ColliderEntry& child = *body.Children[i];
            const Transform& ct = child.Owner->GetTransform();
            const std::uint64_t relative = ct.ChangeStamp() - stamp;
            if (relative == child.RelativeStamp) {
                continue;
            }
            if (ScaleChanged(ct.LossyScale(), child.Scale)) {
                RebuildBody(body);
                return;
            }
            if (!moved) {
                toBody = BodyWorldOf(body, t).inverse();
                moved = true;
            }
            child.RelativeStamp = relative;
            child.Moved = _generation;
            body.Compound->updateChildTransform(static_cast<int>(i),
                                                toBody * ShapeWorldTransform(*child.Owner), false);
        }
        if (moved) {
            body.Compound->recalculateLocalAabb();
            if (body.Rigid) {
                _world->updateSingleAabb(body.Rigid.get());
            }
        }
    }
    if (body.Rigid && !body.Kinematic) {
        if (rb._velocityChanged) {
            body.Rigid->setLinearVelocity(ToBt(rb._velocity));
            body.Rigid->setAngularVelocity(ToBt(rb._angularVelocity));
            body.Rigid->activate();
        }
        if (rb._pendingForce != Vec3(0.0f)) {
            body.Rigid->applyCentralForce(ToBt(rb._pendingForce));
            body.Rigid->activate();
        }
    }
    rb._velocityChanged = false;
    rb._pendingForce = Vec3(0.0f);
}

void PhysicsScene::PushStandAloneTransform(ColliderEntry& entry) {
    const Transform& t = entry.Owner->GetTransform();
    const std::uint64_t stamp = t.ChangeStamp();
    if (stamp == entry.Stamp) {
        return;
    }
    if (ScaleChanged(t.LossyScale(), entry.Scale)) {
        RigidBody* attached = entry.AttachedBody;
        TearDown(entry);
        BuildStandAlone(entry);
        AttachTo(entry,
                 attached != nullptr ? _bodies[static_cast<std::size_t>(attached->_slot)].get() : nullptr);
        return;
    }
    entry.Stamp = stamp;
    entry.Moved = _generation;
    entry.Object->setWorldTransform(ShapeWorldTransform(*entry.Owner));
    _world->updateSingleAabb(entry.Object.get());
}

void PhysicsScene::WriteBack() {
    for (auto& body : _bodies) {
        if (!body->Rigid || IsIdle(*body)) {
            continue;
        }
        RigidBody& rb = *body->Owner;
        const btRigidBody& r = *body->Rigid;
        // Whatever moved it (the step, a push from its transform, a ray cast's sync), its trigger
        // pairs are tested again.
        if (!SameBits(r.getWorldTransform(), body->LastWorld)) {
            body->LastWorld = r.getWorldTransform();
            body->Moved = _generation;
        }
        if (!body->Kinematic && r.isActive()) {
            Transform& t = rb.GetTransform();
            const btTransform world = r.getWorldTransform() * body->CentreOfMass.inverse();
            t.SetPosition(ToVec3(world.getOrigin()));
            t.SetRotation(ToQuat(world.getRotation()));
            body->Stamp = t.ChangeStamp();
        }
        rb._velocity = ToVec3(r.getLinearVelocity());
        rb._angularVelocity = ToVec3(r.getAngularVelocity());
    }
}

// --- Trigger pairs --------------------------------------------------------------------------------

const PhysicsScene::ColliderEntry* PhysicsScene::EntryOf(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == ColliderTag) {
        return static_cast<const ColliderEntry*>(object->getUserPointer());
    }
    if (object->getUserIndex() == BodyTag) {
        const auto* body = static_cast<const BodyEntry*>(object->getUserPointer());
        // The index is that of the compound's child shape, which matches Children after a rebuild.
        // A negative index, as for a hit without child information, gives nullptr.
        if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < body->Children.size()) {
            return body->Children[static_cast<std::size_t>(childIndex)];
        }
    }
    return nullptr;
}

void PhysicsScene::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                const btDispatcherInfo& info) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (o0->hasContactResponse() && o1->hasContactResponse()) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // Only stand-alone colliders are triggers, so the trigger side knows its scene.
    const btCollisionObject* trigger = o0->hasContactResponse() ? o1 : o0;
    PhysicsScene& scene = *static_cast<const ColliderEntry*>(trigger->getUserPointer())->Owner->_scene;
    scene._candidates.push_back({trigger, trigger == o0 ? o1 : o0, &pair});
}

namespace {

// Whether two convex shapes overlap (touching counts). GJK on the shapes without their margins,
// then the margins added back: spheres and capsules are exact, boxes and cylinders keep their
// full size because Bullet shrinks their cores by the margin.
bool Overlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    btGjkEpaSolver2::sResults result;
    // The offset between the two origins is only the first search direction for GJK.
    if (!btGjkEpaSolver2::Distance(&a, ta, &b, tb, tb.getOrigin() - ta.getOrigin(), result)) {
        return true;  // the cores intersect (or GJK gave up, which it does on touching shapes)
    }
    // Two spheres of radius 0.5 whose centres are 0.9 apart have points as cores, so the distance
    // is 0.9 against margins of 0.5 + 0.5 = 1, and they overlap.
    return result.distance <= a.getMargin() + b.getMargin();
}

// Boxes overlap when their ranges meet on all three axes. Equal edges count, in line with Overlap,
// so this quick test does not drop a pair that merely touches.
bool BoundsOverlap(const btVector3& minA, const btVector3& maxA, const btVector3& minB,
                   const btVector3& maxB) {
    return minA.x() <= maxB.x() && minB.x() <= maxA.x() && minA.y() <= maxB.y() && minB.y() <= maxA.y() &&
           minA.z() <= maxB.z() && minB.z() <= maxA.z();
}

}  // namespace

std::uint64_t PhysicsScene::KeyOf(const ColliderEntry& a, const ColliderEntry& b) {
    return a.Id < b.Id ? (std::uint64_t{a.Id} << 32) | b.Id : (std::uint64_t{b.Id} << 32) | a.Id;
}

bool PhysicsScene::TestOverlap(std::uint64_t key, bool unmoved, const btConvexShape& a, const btTransform& ta,
                               const btConvexShape& b, const btTransform& tb) {
    if (unmoved) {
        if (auto it = _overlaps.find(key); it != _overlaps.end()) {
            ++_overlapsReused;
            _nextOverlaps.emplace(key, it->second);
            return it->second;
        }
    }
    ++_overlapTests;
    const bool overlap = Overlap(a, ta, b, tb);
    _nextOverlaps.emplace(key, overlap);
    return overlap;
}

void PhysicsScene::AddPair(const ColliderEntry& a, const ColliderEntry& b) {
    if (a.AttachedBody != nullptr && a.AttachedBody == b.AttachedBody) {
        return;  // the colliders of one body never meet each other
    }
    // The lower id goes first, whichever side was the trigger, so a pair has the same key in each
    // step. Ids 3 and 7 give 3 * 2^32 + 7 in either order.
    const ColliderEntry* first = a.Id < b.Id ? &a : &b;
    const ColliderEntry* second = a.Id < b.Id ? &b : &a;
    _current.push_back(
        {(std::uint64_t{first->Id} << 32) | second->Id, first->Owner, second->Owner, first->Id, second->Id});
}

void PhysicsScene::CollectPairs() {
    _current.clear();
    for (const Candidate& candidate : _candidates) {
        const btCollisionObject* triggerObject = candidate.Trigger;
        const btCollisionObject* otherObject = candidate.Other;
        const auto& trigger = *static_cast<const ColliderEntry*>(triggerObject->getUserPointer());
        const auto& triggerShape = *static_cast<const btConvexShape*>(trigger.Shape.get());
        const btTransform& triggerWorld = triggerObject->getWorldTransform();
        const bool triggerMoved = trigger.Moved == _generation;
        if (otherObject->getUserIndex() == ColliderTag) {
            const auto& other = *static_cast<const ColliderEntry*>(otherObject->getUserPointer());
            // Two stand-alone objects: Bullet's pair itself keeps the last answer (0 none, 1 apart,
            // 2 overlapping) for as long as their bounds overlap; a new pair starts at 0.
            int& last = candidate.Pair->m_internalTmpValue;
            bool overlap = false;
            if (last != 0 && !triggerMoved && other.Moved != _generation) {
                ++_overlapsReused;
                overlap = last == 2;
            } else {
                ++_overlapTests;
                overlap =
                    Overlap(triggerShape, triggerWorld, *static_cast<const btConvexShape*>(other.Shape.get()),
                            otherObject->getWorldTransform());
                last = overlap ? 2 : 1;
            }
            if (overlap) {
                AddPair(trigger, other);
            }
            continue;
        }
        // A compound body: each of its colliders on its own.
        const auto& body = *static_cast<const BodyEntry*>(otherObject->getUserPointer());
        if (!body.Compound) {
            continue;
        }
        btVector3 triggerMin;
        btVector3 triggerMax;
        triggerShape.getAabb(triggerWorld, triggerMin, triggerMax);
        const btTransform& bodyWorld = otherObject->getWorldTransform();
        const bool bodyMoved = body.Moved == _generation;
        for (int i = 0; i < body.Compound->getNumChildShapes(); ++i) {
            const auto& childShape = *static_cast<const btConvexShape*>(body.Compound->getChildShape(i));
            const btTransform childWorld = bodyWorld * body.Compound->getChildTransform(i);
            btVector3 childMin;
            btVector3 childMax;
            childShape.getAabb(childWorld, childMin, childMax);
            const ColliderEntry& child = *body.Children[static_cast<std::size_t>(i)];
            if (BoundsOverlap(triggerMin, triggerMax, childMin, childMax) &&
                TestOverlap(KeyOf(trigger, child), !triggerMoved && !bodyMoved && child.Moved != _generation,
                            triggerShape, triggerWorld, childShape, childWorld)) {
                AddPair(trigger, child);
            }
        }
    }
    _candidates.clear();
    // Answers of compound children that are no longer candidates are dropped with the old map.
    _overlaps.swap(_nextOverlaps);
    _nextOverlaps.clear();
    ++_generation;
    std::sort(_current.begin(), _current.end(), [](const Pair& x, const Pair& y) { return x.Key < y.Key; });
    _current.erase(std::unique(_current.begin(), _current.end(),
                               [](const Pair& x, const Pair& y) { return x.Key == y.Key; }),
                   _current.end());
}

bool PhysicsScene::IsRegistered(const Collider* collider, std::uint32_t id) const {
    // Comparing the id as well catches a collider that was switched off and on again during the
    // walk: it is registered, but under a new id, so the old event no longer concerns it.
    return collider->_scene == this && _colliders[static_cast<std::size_t>(collider->_slot)]->Id == id;
}

// Merges last step's pairs with the current ones, both sorted by key. With old keys 10 and 20 and
// new keys 20 and 30, key 10 gives an exit, 20 a stay, and 30 an enter followed by a stay.
void PhysicsScene::ReportPairs(World& world) {
    _events.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < _pairs.size() || j < _current.size()) {
        if (j == _current.size() || (i < _pairs.size() && _pairs[i].Key < _current[j].Key)) {
            _events.push_back({_pairs[i++], Contact::Exit});
        } else if (i == _pairs.size() || _current[j].Key < _pairs[i].Key) {
            _events.push_back({_current[j], Contact::Enter});
            _events.push_back({_current[j++], Contact::Stay});
        } else {
            _events.push_back({_current[j++], Contact::Stay});
            ++i;
        }
    }
    // The new pair state is in place before any hook runs: a hook that switches a collider off
    // removes its pairs from it.
    _pairs.swap(_current);
    if (_events.empty()) {
        return;
    }
    // Nothing a hook can do touches _events (there is no step inside a step), so walk it in place;
    // what a hook may do is switch colliders off, which the checks below see.
    for (const PairEvent& e : _events) {
        if (!IsRegistered(e.P.A, e.P.IdA) || !IsRegistered(e.P.B, e.P.IdB)) {
            continue;
        }
        Send(world, *e.P.A, *e.P.B, e.Kind);
        // Checked again because the first call may have switched off either collider, and then the
        // other side must not hear of the pair.
        if (!IsRegistered(e.P.A, e.P.IdA) || !IsRegistered(e.P.B, e.P.IdB)) {
            continue;
        }
        Send(world, *e.P.B, *e.P.A, e.Kind);
    }
}

void PhysicsScene::Send(World& world, Collider& receiver, Collider& other, Contact kind) {
    SceneObject& object = receiver.GetObject();
    // By index: a hook may add components.
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if (!c.HasTriggerHooks() || !c.IsActiveAndEnabled()) {
            continue;
        }
        try {
            switch (kind) {
                case Contact::Enter:
                    c.OnTriggerEnter(other);
                    break;
                case Contact::Stay:
                    c.OnTriggerStay(other);
                    break;
                case Contact::Exit:
                    c.OnTriggerExit(other);
                    break;
            }
        } catch (const std::exception& e) {
            Log::Error("Exception in {} of {} on '{}': {}", HookName(static_cast<int>(kind)),
                       world.TypeNameOf(c), object.Name(), e.what());
        } catch (...) {
            Log::Error("Unknown exception in {} of {} on '{}'", HookName(static_cast<int>(kind)),
                       world.TypeNameOf(c), object.Name());
        }
    }
}

// --- Step and queries -----------------------------------------------------------------------------

void PhysicsScene::Step(World& world, float dt) {
    Sync();
    _candidates.clear();
    // One internal step of exactly dt: the frame loop already cut time into fixed steps.
    _world->stepSimulation(dt, 0, dt);
    // Transforms and velocities are written before the hooks run, so a hook reads the state after
    // this step and not the one before it.
    WriteBack();
    CollectPairs();
    ReportPairs(world);
}

std::optional<RaycastHit> PhysicsScene::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                                bool hitTriggers) {
    const float length = glm::length(ray.Direction);
    // The negated comparisons also reject NaN, which fails each comparison. A zero or infinite
    // direction cannot be normalised, and a reach of 0 or less can hit nothing.
    if (!(length > 1e-12f) || !(maxDistance > 0.0f) || !std::isfinite(length)) {
        return std::nullopt;
    }
    // Takes in what changed since the last step, so the ray meets colliders where their objects
    // are now.
    Sync();
    const Vec3 direction = ray.Direction / length;
    // Bullet casts between two points, so an infinite distance needs a finite end: it becomes
    // 10000 units.
    const float reach = std::isfinite(maxDistance) ? maxDistance : PhysicsWorld::UnlimitedRayLength;
    const btVector3 from = ToBt(ray.Origin);
    const btVector3 to = ToBt(ray.Origin + direction * reach);
    NearestRay callback(layerMask, hitTriggers);
    _world->rayTest(from, to, callback);
    if (callback.Hit == nullptr) {
        return std::nullopt;
    }
    RaycastHit hit;
    hit.Collider = callback.Hit;
    // Bullet gives the hit as a fraction of the segment: 0.25 with a reach of 100 is a distance of
    // 25. The direction has length 1, so this is in world units however long ray.Direction was.
    hit.Distance = callback.m_closestHitFraction * reach;
    hit.Point = ray.Origin + direction * hit.Distance;
    const Vec3 normal = ToVec3(callback.Normal);
    // A normal of almost no length cannot be normalised, so the hit then faces straight back along
    // the ray.
    hit.Normal = glm::length(normal) > 1e-12f ? glm::normalize(normal) : -direction;
    return hit;
}

}  // namespace Engine::Internal
