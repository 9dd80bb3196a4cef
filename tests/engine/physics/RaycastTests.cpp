// Ray casts: nearest hit, triggers, layers, disabled colliders, lengths.

#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace PhysicsTesting;
using Engine::Vec3;

// Two unit boxes in front of a ray along +Z: Front at z = 0, Back at z = 3.
struct TwoVolumes : ::testing::Test {
    // Members are initialised in the order they are declared. The world has to come first, because
    // the references below point into it.
    Testing::TestWorld tw = MakeWorld();
    Engine::SceneObject& front = Box(tw.World(), "Front", {0, 0, 0}, {1, 1, 1}, false);
    Engine::SceneObject& back = Box(tw.World(), "Back", {0, 0, 3}, {1, 1, 1}, false);
    Engine::PhysicsWorld& physics = Engine::PhysicsWorld::Of(tw.World());
    // The ray meets Front's near face at z = -0.5 after 9.5 units and Back's at z = 2.5 after
    // 12.5.
    Engine::Ray ray{{0, 0, -10}, {0, 0, 1}};

    // Turns a result into the name of the object hit, or "-" for a miss, so that hits and misses
    // can be compared the same way.
    std::string HitName(std::optional<Engine::RaycastHit> hit) {
        return hit ? hit->Collider->GetObject().Name() : "-";
    }
};

TEST_F(TwoVolumes, HitsTheNearestWithPointNormalAndDistance) {
    auto hit = physics.Raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Collider, front.GetComponent<Engine::Collider>());
    EXPECT_NEAR(hit->Distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->Point.z, -0.5f, 1e-3f);
    EXPECT_NEAR(hit->Normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(HitName(physics.Raycast({{0, 0, 10}, {0, 0, -1}})), "Back") << "from the other side";
    EXPECT_EQ(HitName(physics.Raycast({{0, 0, -10}, {0, 0, 5}})), "Front") << "direction need not be unit";
}

// The world-wide switch applies when a call says nothing about triggers; an explicit argument
// overrides it in both directions.
TEST_F(TwoVolumes, TriggersAreHitByDefaultAndTheSettingsDecide) {
    front.GetComponent<Engine::Collider>()->SetIsTrigger(true);
    EXPECT_EQ(HitName(physics.Raycast(ray)), "Front");
    physics.SetQueriesHitTriggers(false);
    EXPECT_EQ(HitName(physics.Raycast(ray)), "Back");
    using Q = Engine::QueryTriggers;
    // The length and layers are spelled out below only because the trigger argument comes after
    // them.
    constexpr auto all = Engine::PhysicsWorld::DefaultRaycastLayers;
    EXPECT_EQ(HitName(physics.Raycast(ray, Engine::PhysicsWorld::Infinity, all, Q::Collide)), "Front");
    physics.SetQueriesHitTriggers(true);
    EXPECT_EQ(HitName(physics.Raycast(ray, Engine::PhysicsWorld::Infinity, all, Q::Ignore)), "Back");
}

// No step runs between the changes, so disabling, deactivating and enabling must each reach the
// very next query.
TEST_F(TwoVolumes, DisabledCollidersAndInactiveObjectsAreNeverHit) {
    front.GetComponent<Engine::Collider>()->SetEnabled(false);
    EXPECT_EQ(HitName(physics.Raycast(ray)), "Back");
    back.SetActive(false);
    EXPECT_EQ(HitName(physics.Raycast(ray)), "-");
    front.GetComponent<Engine::Collider>()->SetEnabled(true);
    EXPECT_EQ(HitName(physics.Raycast(ray)), "Front");
}

TEST_F(TwoVolumes, TheIgnoreLayerIsSkippedUnlessAsked) {
    front.SetLayer(Engine::IgnoreRaycastLayer);
    EXPECT_EQ(HitName(physics.Raycast(ray)), "Back");
    EXPECT_EQ(HitName(physics.Raycast(ray, 100.0f, Engine::PhysicsWorld::AllLayers)), "Front");
    // From here Front is on the ignore layer and Back on layer 5. A mask for the default layer
    // alone therefore finds neither.
    back.SetLayer(5);
    EXPECT_EQ(HitName(physics.Raycast(ray, 100.0f, 1u << 5)), "Back") << "a mask of layer 5 only";
    EXPECT_EQ(HitName(physics.Raycast(ray, 100.0f, 1u << Engine::DefaultLayer)), "-");
}

// The two lengths bracket the 9.5 units to Front's near face. A length or direction of zero is a
// plain miss, not an error.
TEST_F(TwoVolumes, LengthLimitsTheRay) {
    EXPECT_EQ(HitName(physics.Raycast(ray, 9.4f)), "-");
    EXPECT_EQ(HitName(physics.Raycast(ray, 9.6f)), "Front");
    EXPECT_EQ(HitName(physics.Raycast(ray, 0.0f)), "-");
    EXPECT_EQ(HitName(physics.Raycast({{0, 0, -10}, {0, 0, 0}})), "-") << "no direction, no hit";
    // The origin is Front's centre, so the next surface that counts is the near face of Back.
    EXPECT_EQ(HitName(physics.Raycast({{0, 0, 0}, {0, 0, 1}})), "Back")
        << "a ray starting inside skips that volume";
}

// With no length given, the ray must reach a box 800 units away without losing accuracy on a ball
// close by.
TEST(Raycast, AnUnlimitedRayReachesFarAndStaysPrecise) {
    auto tw = MakeWorld();
    Box(tw.World(), "Far", {0, 0, 800}, {1, 1, 1}, false);
    Engine::SceneObject& ball = tw->CreateObject("Ball");
    ball.GetTransform().SetPosition({0, 0, 3});
    ball.AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
    auto& physics = Engine::PhysicsWorld::Of(tw.World());
    auto hit = physics.Raycast({{0, 0, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    // The ball's near side is its centre at 3 less its radius of 0.5.
    EXPECT_NEAR(hit->Distance, 2.5f, 1e-2f);
    // Takes the ball out of the way, so the same ray goes on to the far box, whose near face is at
    // 799.5.
    ball.SetActive(false);
    hit = physics.Raycast({{0, 0, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->Distance, 799.5f, 0.1f);
}

}  // namespace
