// Rigid bodies: the roll's finish (kinematic off, two impulses, flight, landing), compound bodies,
// forces, and bodies leaving the world.

#include "engine/core/Fields.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace PhysicsTesting;
using Engine::Vec3;

// A table, and a roll's object resting on it at height 0.5 with a kinematic body, as a roll plays.
Engine::RigidBody& KinematicRollOnTable(Testing::TestWorld& tw) {
    Table(tw.World());
    Engine::SceneObject& roll = tw->CreateObject("Roll");
    roll.GetTransform().SetPosition({0, 0.5f, 0});
    auto& body = roll.AddComponent<Engine::RigidBody>();
    body.SetIsKinematic(true);
    return body;
}

TEST(Bodies, AFinishedRollFliesBackAndUpThenLandsOnTheTable) {
    auto tw = MakeWorld();
    // A roll lying along X, facing +Z, kinematic while it plays; main volume a trigger, one extra.
    auto& body = KinematicRollOnTable(tw);
    Engine::SceneObject& roll = body.GetObject();
    auto& main = roll.AddComponent<Engine::CylinderCollider>();
    main.SetDirection(0);
    main.SetHeight(1.0f);
    main.SetIsTrigger(true);
    auto& extra = roll.CreateChild("Tail").AddComponent<Engine::BoxCollider>();
    extra.SetSize({1, 0.1f, 1});
    tw.Step(10);
    EXPECT_EQ(roll.GetTransform().Position(), Vec3(0, 0.5f, 0)) << "kinematic: physics leaves it alone";

    main.SetIsTrigger(false);
    extra.SetEnabled(false);
    body.SetIsKinematic(false);
    body.AddForce(-roll.GetTransform().Forward() * 3.0f, Engine::ForceMode::Impulse);
    body.AddForce(roll.GetTransform().Up() * 4.0f, Engine::ForceMode::Impulse);

    float highest = 0.0f;
    float lowest = 10.0f;
    for (int i = 0; i < 100; ++i) {  // two seconds
        tw.Step();
        highest = std::max(highest, roll.GetTransform().Position().y);
        lowest = std::min(lowest, roll.GetTransform().Position().y);
    }
    const Vec3 landed = roll.GetTransform().Position();
    EXPECT_GT(highest, 1.2f) << "it flew up";
    EXPECT_LT(landed.z, -1.0f) << "backwards, away from its forward";
    EXPECT_NEAR(landed.y, 0.5f, 0.05f) << "lying on the table";
    EXPECT_GT(lowest, 0.4f) << "never sank into the table";
    EXPECT_NEAR(body.Velocity().y, 0.0f, 0.1f);
}

// Changes the body and its collider from inside a trigger callback, while the physics step is
// still reporting pairs, and checks that the changes hold afterwards.
TEST(Bodies, SwitchesMadeInsideATriggerHookTakeEffectAndKinematicFreezesAgain) {
    auto tw = MakeWorld();
    // The zone spans x from -0.5 to 0.5 and the roll from 0.25 to 0.75, so they overlap from the
    // start and the first step already calls the hook.
    Engine::SceneObject& zone = Box(tw.World(), "Zone", {0, 0, 0}, {1, 1, 1}, true);
    Engine::SceneObject& roll = Box(tw.World(), "Roll", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    auto& body = roll.AddComponent<Engine::RigidBody>();
    body.SetIsKinematic(true);
    // Without gravity the upward speed stays at 5, which lets the height be checked by plain
    // multiplication.
    body.SetUseGravity(false);
    // The zone throws the roll as a finished roll is thrown: solid, dynamic, pushed up.
    zone.AddComponent<TriggerLog>().OnEnter = [&](Engine::Collider& other) {
        other.SetIsTrigger(false);
        body.SetIsKinematic(false);
        // The impulse comes after kinematic is switched off, otherwise it would be ignored.
        body.AddForce({0, 5, 0}, Engine::ForceMode::Impulse);
    };
    // The hook runs in this step but adds no movement to it: the check below allows for ten steps
    // of 0.1 each, and an eleventh would give 1.1 and fail.
    tw.Step();
    EXPECT_FALSE(roll.GetComponent<Engine::Collider>()->IsTrigger());
    tw.Step(10);
    EXPECT_NEAR(roll.GetTransform().Position().y, 5.0f * 0.2f, 0.03f) << "ten steps at 5 units per second";

    // A stick figure takes the roll: kinematic again, physics no longer moves it.
    body.SetIsKinematic(true);
    // The body was rising at 5 units per second, so if the freeze did not hold, the next ten steps
    // would carry it a further 1.0 up.
    const Engine::Vec3 held = roll.GetTransform().Position();
    tw.Step(10);
    EXPECT_EQ(roll.GetTransform().Position(), held);
}

// One body on the parent carries colliders that sit on two children. The children have no bodies
// of their own, so they can only fall and land as parts of the dumbbell.
TEST(Bodies, ACompoundBodyMovesAllItsColliders) {
    auto tw = MakeWorld();
    Table(tw.World());
    Engine::SceneObject& dumbbell = tw->CreateObject("Dumbbell");
    dumbbell.GetTransform().SetPosition({0, 2, 0});
    dumbbell.AddComponent<Engine::RigidBody>();
    Engine::SceneObject& left = dumbbell.CreateChild("Left");
    left.GetTransform().SetLocalPosition({-1, 0, 0});
    left.AddComponent<Engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    Engine::SceneObject& right = dumbbell.CreateChild("Right");
    right.GetTransform().SetLocalPosition({1, 0, 0});
    right.AddComponent<Engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    tw.StepSeconds(2.0f);

    // Both ends hold it up level on the table.
    EXPECT_NEAR(left.GetTransform().Position().y, 0.25f, 0.05f);
    EXPECT_NEAR(right.GetTransform().Position().y, 0.25f, 0.05f);
    // The collider's own bounds must follow the fall as well as the child's transform.
    EXPECT_NEAR(right.GetComponent<Engine::BoxCollider>()->Bounds().Center.y, 0.25f, 0.05f);
    auto& physics = Engine::PhysicsWorld::Of(tw.World());
    // The right box rests with its top at y = 0.5, so a ray from y = 5 travels 4.5. The hit names
    // the child that owns the collider, not the parent that owns the body.
    auto hit = physics.Raycast({{1, 5, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Collider->GetObject().Name(), "Right");
    EXPECT_NEAR(hit->Distance, 4.5f, 0.05f);
}

// Moves things through their transforms and queries at once. Apart from the first step nothing is
// stepped, so each ray cast has to pick up pending transform changes by itself.
TEST(Bodies, AKinematicCompoundFollowsItsTransformAndItsAnimatedChildren) {
    auto tw = MakeWorld();
    auto& physics = Engine::PhysicsWorld::Of(tw.World());
    Engine::SceneObject& roll = tw->CreateObject("Roll");
    roll.AddComponent<Engine::RigidBody>().SetIsKinematic(true);
    Engine::SceneObject& part = roll.CreateChild("Part");
    part.AddComponent<Engine::BoxCollider>();
    tw.Step();
    roll.GetTransform().SetPosition({4, 0, 0});
    auto hit = physics.Raycast({{4, 5, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit) << "the body moved with its object";
    EXPECT_EQ(hit->Collider, part.GetComponent<Engine::Collider>());

    // The body's own object stays at x = 4 while the part goes to (4, 0, 3), so noticing only the
    // parent's movement would not be enough.
    part.GetTransform().SetLocalPosition({0, 0, 3});  // animation moves a child only
    part.GetTransform().SetLocalScale({1, 2, 1});
    // The part now covers z from 2.5 to 3.5, so its former place must be empty.
    EXPECT_FALSE(physics.Raycast({{4, 5, 0}, {0, -1, 0}}));
    hit = physics.Raycast({{4, 5, 3}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    // The default unit box scaled by 2 reaches up to y = 1, which leaves 4 of the 5 units above
    // the origin.
    EXPECT_NEAR(hit->Distance, 4.0f, 0.01f) << "scaled to 2 high";
}

// A roll's paper has rolled 6 units along its path when the roll is thrown: the body must turn
// about the paper, not about the object's origin where the roll rested.
TEST(Bodies, ADynamicBodyTurnsAboutTheCentreOfItsColliders) {
    auto tw = MakeWorld();
    Engine::SceneObject& roll = tw->CreateObject("Roll");
    roll.GetTransform().SetPosition({1, 3, 0});
    auto& body = roll.AddComponent<Engine::RigidBody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    Engine::SceneObject& paper = roll.CreateChild("Paper");
    auto& volume = paper.AddComponent<Engine::BoxCollider>();
    tw.Step();
    paper.GetTransform().SetLocalPosition({0, 0, 6});  // the animation carried it along
    tw.Step();

    body.SetIsKinematic(false);
    body.SetAngularVelocity({0, 2, 0});
    tw.StepSeconds(1.0f);
    EXPECT_NEAR(glm::distance(paper.GetTransform().Position(), Vec3(1, 3, 6)), 0.0f, 0.01f)
        << "the paper spins in place";
    EXPECT_GT(glm::distance(roll.GetTransform().Position(), Vec3(1, 3, 0)), 5.0f)
        << "the origin swings round it";
    EXPECT_NEAR(glm::distance(roll.GetTransform().Position(), paper.GetTransform().Position()), 6.0f, 0.01f);
    EXPECT_NEAR(volume.Bounds().Center.x, paper.GetTransform().Position().x, 0.01f)
        << "the collider went with the body";

    // Pushed through its centre, it flies without turning.
    body.SetAngularVelocity({0, 0, 0});
    const Engine::Quat facing = roll.GetTransform().Rotation();
    body.AddForce({0, 0, 3}, Engine::ForceMode::Impulse);
    tw.StepSeconds(1.0f);
    EXPECT_NEAR(glm::dot(facing, roll.GetTransform().Rotation()), 1.0f, 1e-4f);
}

// A roll lies on the table while it plays, kinematic, touching the table without pairing with it
// (kinematic and static never meet); turned dynamic it must stand on the table from its first step.
TEST(Bodies, AKinematicBodyTurnedDynamicStandsOnWhatItLayOn) {
    auto tw = MakeWorld();
    auto& body = KinematicRollOnTable(tw);
    Engine::SceneObject& roll = body.GetObject();
    roll.CreateChild("Paper").AddComponent<Engine::BoxCollider>();
    tw.Step(5);

    body.SetIsKinematic(false);
    float lowest = 10.0f;
    for (int i = 0; i < 50; ++i) {
        tw.Step();
        lowest = std::min(lowest, roll.GetTransform().Position().y);
    }
    EXPECT_GT(lowest, 0.49f) << "never sank into the table";
    EXPECT_NEAR(roll.GetTransform().Position().y, 0.5f, 0.02f);
}

// A finished roll as the game makes it: kinematic, its main volume a trigger on a child object,
// lying on the table and reaching into a trigger zone. The volume turns solid and the body
// dynamic in one frame: the body keeps its Bullet body, the volume's shape joins it, and from the
// first step it stands on the table, ends its trigger pair with the table and keeps the zone's.
struct FinishingRoll {
    Testing::TestWorld Tw = MakeWorld();
    Engine::SceneObject& Roll;
    Engine::SceneObject& Paper;
    Engine::RigidBody& Body;
    Engine::CylinderCollider& Volume;
    TriggerLog& Log;

    FinishingRoll()
        : Roll((Table(Tw.World()), Tw->CreateObject("Roll"))),
          Paper(Roll.CreateChild("Model").CreateChild("Paper")),
          Body(Roll.AddComponent<Engine::RigidBody>()),
          Volume(Paper.AddComponent<Engine::CylinderCollider>()),
          Log(Paper.AddComponent<TriggerLog>()) {
        Roll.GetTransform().SetPosition({0, 0.5f, 0});
        Body.SetIsKinematic(true);
        Volume.SetDirection(0);
        Volume.SetHeight(1.0f);
        Volume.SetIsTrigger(true);
        Box(Tw.World(), "Zone", {0, 0.5f, 0.6f}, {2, 1, 0.5f}, true);
    }
    const Engine::PhysicsCounts& Counts() { return Engine::PhysicsWorld::Of(Tw.World()).Counts(); }
    void Finish() {
        Volume.SetIsTrigger(false);
        Body.SetIsKinematic(false);
    }
};

TEST(Bodies, AFinishedRollsVolumeJoinsItsBodyInPlaceAndCollidesFromTheFirstStep) {
    FinishingRoll scene;
    scene.Tw.Step(3);
    ASSERT_EQ(scene.Log.Count("Stay:Table"), 3);
    ASSERT_EQ(scene.Log.Count("Stay:Zone"), 3);
    const Engine::PhysicsCounts before = scene.Counts();
    scene.Log.Lines.clear();

    scene.Finish();
    scene.Tw.Step();
    const Engine::PhysicsCounts& after = scene.Counts();
    EXPECT_EQ(after.BodiesBuilt, before.BodiesBuilt) << "the body kept its Bullet body";
    EXPECT_EQ(after.BodiesRefitted, before.BodiesRefitted + 1);
    EXPECT_EQ(after.CollidersJoined, before.CollidersJoined + 1);
    EXPECT_EQ(after.ShapesKept, before.ShapesKept + 1) << "the volume brought its shape";
    EXPECT_EQ(scene.Log.Lines, (std::vector<std::string>{"Exit:Table", "Stay:Zone"}))
        << "solid against the table from the first step; the zone still hears it";
    // Falling freely, one step makes -0.196; the table's contact already takes most of that.
    EXPECT_GT(scene.Body.Velocity().y, -0.15f) << "held up by the table in its first step";

    // Pushed out of the zone, it leaves it once and lands on the table, never in it.
    scene.Body.AddForce({0, 0, -1}, Engine::ForceMode::Impulse);
    float lowest = 10.0f;
    for (int i = 0; i < 100; ++i) {
        scene.Tw.Step();
        lowest = std::min(lowest, scene.Roll.GetTransform().Position().y);
    }
    EXPECT_EQ(scene.Log.Count("Exit:Zone"), 1);
    EXPECT_EQ(scene.Log.Count("Stay:Table") + scene.Log.Count("Enter:Table"), 0);
    EXPECT_GT(lowest, 0.45f);
    EXPECT_LT(scene.Roll.GetTransform().Position().z, -0.3f);
    EXPECT_EQ(scene.Counts().BodiesBuilt, before.BodiesBuilt);
}

// The animation's last frame may leave the volume at a new scale after the last step placed it:
// it joins at that scale, with a shape made for it, and the body rests on the smaller roll.
TEST(Bodies, AVolumeRescaledJustBeforeItJoinsItsBodyJoinsAtItsNewSize) {
    FinishingRoll scene;
    scene.Tw.Step(3);
    const Engine::PhysicsCounts before = scene.Counts();
    scene.Paper.GetTransform().SetLocalScale({1, 0.5f, 0.5f});  // radius 0.25
    scene.Finish();
    scene.Tw.StepSeconds(1.5f);
    EXPECT_EQ(scene.Counts().BodiesBuilt, before.BodiesBuilt);
    EXPECT_EQ(scene.Counts().CollidersJoined, before.CollidersJoined + 1);
    EXPECT_EQ(scene.Counts().ShapesKept, before.ShapesKept);
    EXPECT_NEAR(scene.Roll.GetTransform().Position().y, 0.25f, 0.02f) << "lying on the table at its new size";
}

// Separates impulses, which change the velocity immediately, from forces, which wait for the next
// step and then expire. The mass of 2 shows that both are divided by it.
TEST(Bodies, ForcesImpulsesAndGravitySwitch) {
    auto tw = MakeWorld();
    Engine::SceneObject& o = tw->CreateObject("Puck");
    o.AddComponent<Engine::SphereCollider>();
    auto& body = o.AddComponent<Engine::RigidBody>();
    body.SetMass(2.0f);
    body.SetUseGravity(false);
    // Drag would slow the puck between the checks and spoil the exact speeds.
    body.SetDrag(0.0f);

    body.AddForce({4, 0, 0}, Engine::ForceMode::Impulse);
    EXPECT_FLOAT_EQ(body.Velocity().x, 2.0f) << "an impulse changes the velocity at once";
    body.AddForce({0, 0, 10}, Engine::ForceMode::Force);
    tw.Step();
    EXPECT_NEAR(body.Velocity().z, 10.0f / 2.0f * 0.02f, 1e-4f) << "a force acts over one step";
    tw.Step();
    // A force that was kept would have doubled the speed to 0.2 in this second step.
    EXPECT_NEAR(body.Velocity().z, 0.1f, 1e-4f) << "and is used up";
    EXPECT_NEAR(body.Velocity().y, 0.0f, 1e-6f) << "no gravity";
    // Two steps of 0.02 at speed 2 make 0.08.
    EXPECT_NEAR(o.GetTransform().Position().x, 2.0f * 0.04f, 1e-3f);

    body.SetIsKinematic(true);
    body.AddForce({100, 0, 0}, Engine::ForceMode::Impulse);
    // The velocity from before the switch is still reported; an accepted impulse of 100 would have
    // added 50.
    EXPECT_FLOAT_EQ(body.Velocity().x, 2.0f) << "kinematic bodies take no impulses";

    // Switching gravity off for one body leaves the world's setting as it was.
    EXPECT_EQ(Engine::PhysicsWorld::Of(tw.World()).Gravity(), Vec3(0, -9.81f, 0));
}

// The crate has come to rest when its support disappears. Nothing pushes it, so removing the table
// must by itself be enough to set it moving again.
TEST(Bodies, DestroyingTheTableLetsWhatLayOnItFall) {
    auto tw = MakeWorld();
    Engine::SceneObject& table = Table(tw.World());
    // The crate starts with its underside exactly on the table top, so the first second only lets
    // it settle.
    Engine::SceneObject& crate = Box(tw.World(), "Crate", {0, 0.5f, 0}, {1, 1, 1}, false);
    auto& body = crate.AddComponent<Engine::RigidBody>();
    tw.StepSeconds(1.0f);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f);
    tw->Destroy(table);
    tw.StepSeconds(0.5f);
    // Half a second of free fall is about 1.2 units, which takes the crate from 0.5 to well below
    // zero.
    EXPECT_LT(crate.GetTransform().Position().y, 0.0f);

    // A disabled body leaves too: its collider then stands alone as a static volume.
    body.SetEnabled(false);
    // Read after the body is disabled, while the crate is in mid-fall; any further movement would
    // show in the exact comparison below.
    const Vec3 at = crate.GetTransform().Position();
    tw.StepSeconds(0.5f);
    EXPECT_EQ(crate.GetTransform().Position(), at);
    EXPECT_EQ(crate.GetComponent<Engine::Collider>()->AttachedRigidBody(), nullptr);
}

TEST(Bodies, MoreContactsThanBulletsPoolsHoldStillHoldEveryCrateUp) {
    // 700 crates on the table: more resting contacts than the physics world keeps ready-made.
    auto tw = MakeWorld();
    Table(tw.World());
    std::vector<Engine::SceneObject*> crates;
    for (int i = 0; i < 700; ++i) {
        const float x = -4.5f + 0.33f * static_cast<float>(i % 28);
        const float z = -4.8f + 0.38f * static_cast<float>(i / 28);
        Engine::SceneObject& crate = Box(tw.World(), "Crate", {x, 0.15f, z}, {0.3f, 0.3f, 0.3f}, false);
        crate.AddComponent<Engine::RigidBody>();
        crates.push_back(&crate);
    }
    tw.StepSeconds(1.0f);
    for (const Engine::SceneObject* crate : crates) {
        ASSERT_NEAR(crate->GetTransform().Position().y, 0.15f, 0.05f);
    }
}

TEST(Bodies, ABodyAddedAfterItsCollidersAdoptsThem) {
    auto tw = MakeWorld();
    Table(tw.World());
    // Content order differs: here the collider wakes up before the body above it.
    Engine::SceneObject& crate = Box(tw.World(), "Crate", {0, 2, 0}, {1, 1, 1}, false);
    // Box() has already added the collider, so the new body has to take over one that existed
    // without it. Otherwise the crate would stay at y = 2.
    auto& body = crate.AddComponent<Engine::RigidBody>();
    tw.StepSeconds(2.0f);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_EQ(crate.GetComponent<Engine::Collider>()->AttachedRigidBody(), &body);
}

// Every physics component can be made by its class name and describes the fields content sets.
class FieldNames final : public Engine::FieldVisitor {
public:
    // Filled in the order of the visits, so a comparison checks the order of the fields as well as
    // their names.
    std::vector<std::string> Names;
    // The overloads drop the value and keep the name; a field's type therefore has no influence on
    // the result.
    void Value(std::string_view n, bool&) override { Names.emplace_back(n); }
    void Value(std::string_view n, std::int32_t&) override { Names.emplace_back(n); }
    void Value(std::string_view n, float&) override { Names.emplace_back(n); }
    void Value(std::string_view n, std::string&) override { Names.emplace_back(n); }
    void Value(std::string_view n, Engine::Vec2&) override { Names.emplace_back(n); }
    void Value(std::string_view n, Engine::Vec3&) override { Names.emplace_back(n); }
    void Value(std::string_view n, Engine::Vec4&) override { Names.emplace_back(n); }
    void Value(std::string_view n, Engine::Quat&) override { Names.emplace_back(n); }
    void Value(std::string_view n, Engine::Color&) override { Names.emplace_back(n); }
    void Value(std::string_view n, Engine::Rect&) override { Names.emplace_back(n); }
    void Value(std::string_view n, Engine::Curve&) override { Names.emplace_back(n); }
    void Enum(std::string_view n, std::int32_t&, std::span<const Engine::EnumName>) override {
        Names.emplace_back(n);
    }
    void Reference(std::string_view n, Engine::RefSlot&) override { Names.emplace_back(n); }
    void Asset(std::string_view n, Engine::AssetSlot&) override { Names.emplace_back(n); }
    void Array(std::string_view n, Engine::ArraySlot&) override { Names.emplace_back(n); }
    // Struct boundaries leave no trace, so the members of a struct would appear in the list like
    // top-level fields.
    void BeginStruct(std::string_view) override {}
    void EndStruct() override {}
};

TEST(Bodies, ComponentsAreAuthoredByClassName) {
    // The registry starts empty here, so what it finds below comes from the registration call on
    // the next line.
    Engine::ComponentRegistry registry;
    Engine::RegisterPhysicsComponents(registry);
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"RigidBody", {"_mass", "_drag", "_angularDrag", "_useGravity", "_isKinematic"}},
        {"BoxCollider", {"_center", "_isTrigger", "_size"}},
        {"SphereCollider", {"_center", "_isTrigger", "_radius"}},
        {"CapsuleCollider", {"_center", "_isTrigger", "_radius", "_height", "_direction"}},
        {"CylinderCollider", {"_center", "_isTrigger", "_radius", "_height", "_direction"}},
    };
    for (const auto& [name, fields] : cases) {
        const Engine::ComponentTypeInfo* info = registry.Find(name);
        // Fatal checks, because the lines after them use the pointer and call the factory.
        ASSERT_NE(info, nullptr) << name;
        ASSERT_TRUE(info->Create) << name;
        auto component = info->Create();
        FieldNames visitor;
        component->VisitFields(visitor);
        EXPECT_EQ(visitor.Names, fields) << name;
    }
    auto capsule = registry.Find("CapsuleCollider")->Create();
    // Capsule and cylinder list identical fields, so the loop above could not notice if their
    // factories were swapped. The cast checks the actual type.
    EXPECT_NE(dynamic_cast<Engine::CapsuleCollider*>(capsule.get()), nullptr);
}

}  // namespace
