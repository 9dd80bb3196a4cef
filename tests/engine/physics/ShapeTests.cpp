// Collider geometry: sizes, centres, axes and the object's scale and rotation, seen through the
// world bounding box.

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace PhysicsTesting;
using Engine::Vec3;

// One row of the table: Build adds a collider to a fresh object and poses it, and the other values
// are the world box expected from that.
struct BoundsCase {
    const char* Name;
    std::function<void(Engine::SceneObject&)> Build;
    // Given relative to the parent; the test adds the parent's offset itself.
    Vec3 Center;
    Vec3 Size;
};

TEST(Shapes, WorldBoundsFollowGeometryScaleAndRotation) {
    const std::vector<BoundsCase> cases = {
        {"box scaled and turned a quarter about Y",
         [](Engine::SceneObject& o) {
             // Scaling makes the box 2 x 2 x 3, and the quarter turn then swaps X and Z, giving 3
             // x 2 x 2.
             o.AddComponent<Engine::BoxCollider>().SetSize({1, 2, 3});
             o.GetTransform().SetLocalScale({2, 1, 1});
             o.GetTransform().SetEulerAngles({0, 90, 0});
         },
         {0, 0, 0},
         {3, 2, 2}},
        {"box centre moves with scale",
         [](Engine::SceneObject& o) {
             // The offset is in local units, so a scale of 2 moves the centre from 1 to 2.
             o.AddComponent<Engine::BoxCollider>().SetCenter({0, 1, 0});
             o.GetTransform().SetLocalScale({2, 2, 2});
         },
         {0, 2, 0},
         {2, 2, 2}},
        {"sphere takes the largest scale",
         [](Engine::SceneObject& o) {
             // A sphere cannot stretch along one axis, so the scale of 3 applies to the whole
             // radius: 0.5 becomes 1.5, a diameter of 3.
             o.AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
             o.GetTransform().SetLocalScale({1, 3, 1});
         },
         {0, 0, 0},
         {3, 3, 3}},
        {"capsule along X, caps included in the height",
         [](Engine::SceneObject& o) {
             auto& c = o.AddComponent<Engine::CapsuleCollider>();
             // Directions count the axes: 0 is X and 2 is Z. The default radius of 0.5 gives the
             // other two sides their size of 1.
             c.SetDirection(0);
             c.SetHeight(3);
         },
         {0, 0, 0},
         {3, 1, 1}},
        {"capsule shorter than its two caps is a sphere",
         [](Engine::SceneObject& o) { o.AddComponent<Engine::CapsuleCollider>().SetHeight(0.2f); },
         {0, 0, 0},
         {1, 1, 1}},
        {"cylinder along Z with an offset centre",
         [](Engine::SceneObject& o) {
             // Radius and height keep their defaults of 0.5 and 2, which is where the expected 1 x
             // 1 x 2 comes from.
             auto& c = o.AddComponent<Engine::CylinderCollider>();
             c.SetDirection(2);
             c.SetCenter({0, 0, 1});
         },
         {0, 0, 1},
         {1, 1, 2}},
        {"mirrored scale counts as its magnitude",
         [](Engine::SceneObject& o) {
             o.AddComponent<Engine::BoxCollider>();
             o.GetTransform().SetLocalScale({-2, 1, 1});
         },
         {0, 0, 0},
         {2, 1, 1}},
    };
    for (const BoundsCase& c : cases) {
        // Each case gets its own world, so no collider is left over from the one before.
        auto tw = MakeWorld();
        Engine::SceneObject& parent = tw->CreateObject("Parent");
        // An offset parent shows that the bounds are in world space, not relative to the parent.
        parent.GetTransform().SetPosition({10, 0, 0});
        Engine::SceneObject& o = parent.CreateChild("Shape");
        c.Build(o);
        const Engine::Bounds b = o.GetComponent<Engine::Collider>()->Bounds();
        for (int axis = 0; axis < 3; ++axis) {
            // The parent is moved along X only, so 10 is added on that axis alone.
            EXPECT_NEAR(b.Center[axis], c.Center[axis] + (axis == 0 ? 10.0f : 0.0f), 1e-4f) << c.Name;
            EXPECT_NEAR(b.Size[axis], c.Size[axis], 1e-4f) << c.Name;
        }
    }
}

// Bounds must come from the collider's settings and transform, since a disabled collider takes no
// part in the simulation. A height of 2 around y = 1 puts the bottom at 0.
TEST(Shapes, BoundsAreKnownWhileDisabled) {
    auto tw = MakeWorld();
    Engine::SceneObject& o = Box(tw.World(), "Crate", {0, 1, 0}, {1, 2, 1}, false);
    auto& box = *o.GetComponent<Engine::BoxCollider>();
    box.SetEnabled(false);
    EXPECT_NEAR(box.Bounds().Size.y, 2.0f, 1e-5f);
    EXPECT_NEAR(box.Bounds().Min().y, 0.0f, 1e-5f);
}

// Measures the height of the box's top with a ray from y = 5, without stepping, so each change
// must be visible to the next query.
TEST(Shapes, ResizingALiveColliderRebuildsIt) {
    auto tw = MakeWorld();
    auto& physics = Engine::PhysicsWorld::Of(tw.World());
    Engine::SceneObject& o = Box(tw.World(), "Crate", {0, 0, 0}, {1, 1, 1}, false);
    const Engine::Ray down{{0, 5, 0}, {0, -1, 0}};
    EXPECT_NEAR(physics.Raycast(down)->Distance, 4.5f, 1e-3f);
    // A height of 4 puts the top at y = 2, leaving 3 units.
    o.GetComponent<Engine::BoxCollider>()->SetSize({1, 4, 1});
    EXPECT_NEAR(physics.Raycast(down)->Distance, 3.0f, 1e-3f);
    // The scale multiplies the new size: half of 4 is 2, so the top drops to y = 1 and the
    // distance grows to 4.
    o.GetTransform().SetLocalScale({1, 0.5f, 1});
    EXPECT_NEAR(physics.Raycast(down)->Distance, 4.0f, 1e-3f);
}

}  // namespace
