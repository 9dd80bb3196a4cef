// The spawner's hop: the landing point on the ring (direction drawn first, then the distance), at
// half the collider's height whatever the drop point's height; physics off during the hop and back
// on before onFinish; a second Spawn cancelling the first without its onFinish.

#include "MyTools/RandomSpawn/RandomSpawnObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using MyTools::RandomSpawn::RandomSpawnObject;

// Builds an object with a collider, a body and the spawner, and sends it on hops of one second.
// Spawn picks the landing point at once, so LandingPoint can be read before any step; the
// movement, the growth and onFinish need the world to be stepped. The expected landing is worked
// out separately, from a second generator given the same seed. The members are initialized in the
// order they are declared, so Tw comes first and Object before the components added to it.
struct SpawnWorld {
    Testing::TestWorld Tw;
    Engine::SceneObject& Object;
    Engine::BoxCollider& Collider;
    Engine::RigidBody& Body;
    RandomSpawnObject& Spawner;

    explicit SpawnWorld(float height = 1.0f, Engine::Vec2 radii = {1.0f, 2.0f})
        : Object(Tw->CreateObject("Gift")),
          Collider(Object.AddComponent<Engine::BoxCollider>()),
          Body(Object.AddComponent<Engine::RigidBody>()),
          Spawner(Object.AddComponent<RandomSpawnObject>()) {
        Engine::PhysicsWorld::Of(Tw.World());
        // After the landing the body is dynamic again; with gravity it would start to fall and
        // spoil the position checks made just after.
        Body.SetUseGravity(false);
        Collider.SetSize({1.0f, height, 1.0f});
        Spawner.SetDurationAnim(1.0f);
        Spawner.SetJumpPower(2.0f);
        Spawner.SetMinMaxRadius(radii);
    }
    Engine::Vec3 Position() const { return Object.GetTransform().Position(); }
};

// The landing the spawner must choose after `draws` of the same seed.
Engine::Vec3 ExpectedLanding(std::uint64_t seed, Engine::Vec2 radii, Engine::Vec3 drop, float height) {
    Engine::Random r(seed);
    const Engine::Vec2 inside = r.InsideUnitCircle();
    const float length = glm::length(inside);
    // A draw at the very centre has no direction; zero is used instead of dividing by a length
    // near 0, and the landing falls on the drop point's vertical.
    const Engine::Vec2 d = length > 0.00001f ? inside / length : Engine::Vec2(0.0f);
    // Has to be drawn after the direction: both come from one sequence, and swapping them would
    // give other numbers from the same seed.
    const float radius = r.Range(radii.x, radii.y);
    // The direction's y goes to world x and its x to world z. With d = (0.6, 0.8), a radius of 2
    // and a drop at (1, 1, 1), the landing is at x 2.6 and z 2.2; the drop's height is not used.
    return {drop.x + d.y * radius, height * 0.5f, drop.z + d.x * radius};
}

TEST(RandomSpawnObject, LandsOnTheRingAtHalfTheColliderHeight) {
    struct Case {
        const char* Name;
        float Height;
        Engine::Vec2 Radii;
    };
    const Case cases[] = {
        {"no radius lands on the drop point's vertical", 2.0f, {0.0f, 0.0f}},
        {"a collider 2 high lands at 1", 2.0f, {1.0f, 3.0f}},
        {"a collider 0.5 high lands at 0.25", 0.5f, {1.0f, 3.0f}},
        {"equal radii: one circle", 1.0f, {1.5f, 1.5f}},
    };
    // The height of 1 must not be added in: the collider 0.5 high has to land at 0.25, not at
    // 1.25.
    const Engine::Vec3 drop(1.0f, 1.0f, 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SpawnWorld w(c.Height, c.Radii);
        // Seeded just before Spawn, because any draw in between would shift the sequence away from
        // the expected one.
        w.Tw->GetRandom().Seed(77);
        w.Spawner.Spawn(Engine::Vec3(0.0f), drop);
        const Engine::Vec3 expected = ExpectedLanding(77, c.Radii, drop, c.Height);
        EXPECT_NEAR(w.Spawner.LandingPoint().x, expected.x, 1e-5f);
        EXPECT_NEAR(w.Spawner.LandingPoint().y, c.Height * 0.5f, 1e-5f);
        EXPECT_NEAR(w.Spawner.LandingPoint().z, expected.z, 1e-5f);
        // The horizontal distance from the drop point, checked against both radii apart from the
        // expected point, with a small margin for rounding.
        const float r = std::hypot(w.Spawner.LandingPoint().x - drop.x, w.Spawner.LandingPoint().z - drop.z);
        EXPECT_GE(r, c.Radii.x - 1e-4f);
        EXPECT_LE(r, c.Radii.y + 1e-4f);
        w.Tw.StepSeconds(1.05f);
        EXPECT_NEAR(w.Position().x, expected.x, 1e-4f);
        EXPECT_NEAR(w.Position().y, c.Height * 0.5f, 1e-4f);
        EXPECT_NEAR(w.Position().z, expected.z, 1e-4f);
    }
}

TEST(RandomSpawnObject, EverySpawnDrawsAFreshPointOnTheCircle) {
    // Equal radii fix the distance at 2, so two landings can differ only by their direction.
    SpawnWorld w(1.0f, {2.0f, 2.0f});
    std::vector<Engine::Vec3> landings;
    for (int i = 0; i < 4; ++i) {
        // No step in between: each Spawn replaces the hop before it, and the generator runs on
        // without a new seed.
        w.Spawner.Spawn(Engine::Vec3(0.0f), Engine::Vec3(0.0f));
        landings.push_back(w.Spawner.LandingPoint());
        EXPECT_NEAR(std::hypot(landings.back().x, landings.back().z), 2.0f, 1e-4f);
    }
    for (std::size_t i = 1; i < landings.size(); ++i) {
        EXPECT_GT(glm::length(landings[i] - landings[i - 1]), 1e-3f) << "spawn " << i;
    }
}

TEST(RandomSpawnObject, GrowsToFullSizeHalfwayAndRestoresPhysicsBeforeOnFinish) {
    SpawnWorld fresh;  // its full size is the scale it had on creation, 1
    // The state is noted inside the callback, since a look after the step could not tell whether
    // physics came back before onFinish or after it.
    bool colliderOnAtFinish = false;
    bool bodyDynamicAtFinish = false;
    int finishes = 0;
    fresh.Spawner.Spawn(Engine::Vec3(5.0f, 0.0f, 0.0f), Engine::Vec3(0.0f), [&] {
        ++finishes;
        colliderOnAtFinish = fresh.Collider.Enabled();
        bodyDynamicAtFinish = !fresh.Body.IsKinematic();
    });
    // Checked before any step: Spawn itself sets the scale to 0, moves the object to the start
    // point and switches physics off.
    EXPECT_EQ(fresh.Object.GetTransform().LocalScale(), Engine::Vec3(0.0f));
    EXPECT_EQ(fresh.Position(), Engine::Vec3(5.0f, 0.0f, 0.0f));
    EXPECT_FALSE(fresh.Collider.Enabled());
    EXPECT_TRUE(fresh.Body.IsKinematic());
    fresh.Tw.StepSeconds(0.25f);
    EXPECT_LT(fresh.Object.GetTransform().LocalScale().x, 1.0f);
    // Now 0.51 s into a hop of 1 s, just past the half where the growth ends.
    fresh.Tw.StepSeconds(0.26f);
    EXPECT_FLOAT_EQ(fresh.Object.GetTransform().LocalScale().x, 1.0f) << "full size at half the duration";
    EXPECT_FALSE(fresh.Collider.Enabled()) << "still in the air";
    EXPECT_EQ(finishes, 0);
    fresh.Tw.StepSeconds(0.5f);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(colliderOnAtFinish);
    EXPECT_TRUE(bodyDynamicAtFinish);
}

TEST(RandomSpawnObject, ASecondSpawnCancelsTheFirstAndOnlyItsOwnFinishRuns) {
    SpawnWorld w;
    int first = 0;
    int second = 0;
    w.Spawner.Spawn(Engine::Vec3(0.0f), Engine::Vec3(0.0f), [&] { ++first; });
    w.Tw.StepSeconds(0.5f);
    w.Spawner.Spawn(Engine::Vec3(3.0f, 0.0f, 0.0f), Engine::Vec3(0.0f), [&] { ++second; });
    EXPECT_EQ(w.Position(), Engine::Vec3(3.0f, 0.0f, 0.0f)) << "the second starts from its own point";
    // 1.2 s after the first Spawn, when its hop would have landed, but only 0.7 s into the second.
    // A first hop left running would have switched the collider on by now.
    w.Tw.StepSeconds(0.7f);
    EXPECT_FALSE(w.Collider.Enabled()) << "physics stays off until the second hop lands";
    w.Tw.StepSeconds(2.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(w.Collider.Enabled());
    EXPECT_FALSE(w.Body.IsKinematic());
}

TEST(RandomSpawnObject, WithoutABodyOrColliderItSaysSoAndStaysPut) {
    // Uses a plain world, as SpawnWorld would add the very components that have to be absent here.
    Testing::TestWorld tw;
    Engine::SceneObject& o = tw->CreateObject("Bare");
    auto& spawner = o.AddComponent<RandomSpawnObject>();
    spawner.Spawn(Engine::Vec3(4.0f), Engine::Vec3(0.0f));
    EXPECT_FALSE(spawner.IsSpawning());
    // Still at the origin and not at (4, 4, 4): the call gives up before it places the object at
    // the start point.
    EXPECT_EQ(o.GetTransform().Position(), Engine::Vec3(0.0f));
    EXPECT_TRUE(tw.Log().Contains("needs a rigid body and a collider"));
}

}  // namespace
