// Local and world placement, re-parenting, children by index.

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

using Engine::Vec3;

// Checks how transforms combine local values with those of their parents. Most tests build a small
// hierarchy, write local or world values and read the world placement back, within a tolerance
// because the results pass through float rotation and scaling. The change stamp is compared
// exactly instead, since it must stay put when nothing was really written. The re-parenting tests
// cover both modes, keeping the world placement or keeping the local one, as well as the order of
// children, a refused cycle and the active state taken from a parent.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, WorldPlacementComposesParents) {
    Testing::TestWorld tw;
    Engine::SceneObject& parent = tw->CreateObject("P");
    parent.GetTransform().SetLocalPosition({1, 2, 3});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    Engine::SceneObject& child = parent.CreateChild("C");
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // +Z turned 90 degrees about Y points to +X, doubled by the parent's scale.
    ExpectNear(child.GetTransform().Position(), {3, 2, 3});
    ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
    ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});

    // Only the parent is written, yet the child's world position has to follow: its local (0, 0,
    // 1) is doubled and turned to (2, 0, 0).
    parent.GetTransform().SetLocalPosition({0, 0, 0});
    ExpectNear(child.GetTransform().Position(), {2, 0, 0});

    child.GetTransform().SetPosition({5, 5, 5});
    ExpectNear(child.GetTransform().Position(), {5, 5, 5});
    // The world position is solved back through the parent: undoing the 90 degree turn takes (5,
    // 5, 5) to (-5, 5, 5), and halving gives (-2.5, 2.5, 2.5).
    ExpectNear(child.GetTransform().LocalPosition(), {-2.5f, 2.5f, 2.5f});
}

// The stamp is what physics watches: a write of the values already there is no change, a real
// change of the object or of any parent is one.
TEST(Transform, OnlyARealChangeMovesTheStamp) {
    Testing::TestWorld tw;
    Engine::SceneObject& parent = tw->CreateObject("P");
    Engine::SceneObject& child = parent.CreateChild("C");
    Engine::Transform& t = child.GetTransform();
    t.SetLocal({1, 2, 3}, Engine::EulerToQuat({0, 45, 0}), {2, 2, 2});
    const std::uint64_t stamp = t.ChangeStamp();

    t.SetLocalPosition({1, 2, 3});
    t.SetLocalRotation(t.LocalRotation());
    t.SetLocalScale({2, 2, 2});
    t.SetLocal(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    // The parent still has its default placement, so converting world to local gives back the very
    // same values.
    t.SetPosition(t.Position());
    parent.GetTransform().SetLocalPosition({0, 0, 0});
    EXPECT_EQ(t.ChangeStamp(), stamp);

    // Negative zero is another value for the bits, so it is written (and counts).
    t.SetLocalPosition({-0.0f, 2, 3});
    EXPECT_NE(t.ChangeStamp(), stamp);
    // A plain comparison treats -0 and 0 as equal, so the sign bit is what proves the write took
    // place.
    EXPECT_TRUE(std::signbit(t.LocalPosition().x));
    const std::uint64_t afterChild = t.ChangeStamp();
    // Only the parent changes, and the child's stamp must move with it. The child's z becomes 3 *
    // 1.5 = 4.5.
    parent.GetTransform().SetLocalScale({1, 1, 1.5f});
    EXPECT_NE(t.ChangeStamp(), afterChild);
    ExpectNear(t.Position(), {0, 2, 4.5f});
}

struct ReparentCase {
    const char* Name;
    Vec3 OldParentPos, OldParentEuler, OldParentScale;
    Vec3 NewParentPos, NewParentEuler, NewParentScale;
};

class ReparentKeepsWorld : public ::testing::TestWithParam<ReparentCase> {};

TEST_P(ReparentKeepsWorld, WorldPlacementStays) {
    const ReparentCase& c = GetParam();
    Testing::TestWorld tw;
    Engine::SceneObject& a = tw->CreateObject("A");
    a.GetTransform().SetLocal(c.OldParentPos, Engine::EulerToQuat(c.OldParentEuler), c.OldParentScale);
    Engine::SceneObject& b = tw->CreateObject("B");
    b.GetTransform().SetLocal(c.NewParentPos, Engine::EulerToQuat(c.NewParentEuler), c.NewParentScale);
    Engine::SceneObject& item = a.CreateChild("Item");
    // Off the origin and turned about all three axes, so that an error in a single axis cannot
    // hide.
    item.GetTransform().SetLocal({0.5f, -1, 2}, Engine::EulerToQuat({10, 20, 30}), {1, 1, 1});

    const Vec3 pos = item.GetTransform().Position();
    const Vec3 fwd = item.GetTransform().Forward();
    // Forward and up together fix the whole rotation; forward alone would miss a roll about it.
    const Vec3 up = item.GetTransform().Up();
    item.GetTransform().SetParent(&b.GetTransform());
    EXPECT_EQ(item.GetTransform().Parent(), &b.GetTransform());
    EXPECT_EQ(a.GetTransform().ChildCount(), 0u);
    ExpectNear(item.GetTransform().Position(), pos);
    ExpectNear(item.GetTransform().Forward(), fwd);
    ExpectNear(item.GetTransform().Up(), up);

    // A null parent makes the item a root, and its world position has to survive this second move
    // too.
    item.GetTransform().SetParent(nullptr);
    EXPECT_EQ(item.GetTransform().Parent(), nullptr);
    ExpectNear(item.GetTransform().Position(), pos);
}

// The scales are uniform on purpose of the check: a rotated child under an uneven scale can be
// sheared, which position, rotation and scale cannot express.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReparentKeepsWorld,
    ::testing::Values(
        ReparentCase{"Translated", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {-4, 0, 1}, {0, 0, 0}, {1, 1, 1}},
        ReparentCase{"Rotated", {0, 0, 0}, {0, 45, 0}, {1, 1, 1}, {2, 1, 0}, {30, 0, 60}, {1, 1, 1}},
        ReparentCase{"Scaled", {1, 0, 0}, {0, 90, 0}, {2, 2, 2}, {0, 3, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Transform, KeepLocalMovesWithTheNewParent) {
    Testing::TestWorld tw;
    Engine::SceneObject& b = tw->CreateObject("B");
    b.GetTransform().SetLocalPosition({10, 0, 0});
    Engine::SceneObject& item = tw->CreateObject("Item");
    item.GetTransform().SetLocalPosition({1, 0, 0});
    // The local (1, 0, 0) is kept and now counts from the new parent, 10 + 1 = 11. Keeping the
    // world placement would have left the item at 1.
    item.GetTransform().SetParent(&b.GetTransform(), Engine::KeepWorld::No);
    ExpectNear(item.GetTransform().Position(), {11, 0, 0});
}

TEST(Transform, ChildrenAreKeptInOrderByIndex) {
    Testing::TestWorld tw;
    Engine::SceneObject& root = tw->CreateObject("Root");
    for (const char* n : {"a", "b", "c"}) {
        root.CreateChild(n);
    }
    ASSERT_EQ(root.GetTransform().ChildCount(), 3u);
    EXPECT_EQ(root.GetTransform().GetChild(1).GetObject().Name(), "b");
    // Both children are looked up before the move, so index 2 still means c. Afterwards b and c
    // close the gap and become 0 and 1.
    root.GetTransform().GetChild(0).SetParent(&root.GetTransform().GetChild(2));
    EXPECT_EQ(root.GetTransform().ChildCount(), 2u);
    EXPECT_EQ(root.GetTransform().GetChild(0).GetObject().Name(), "b");
    EXPECT_EQ(root.GetTransform().GetChild(1).GetChild(0).GetObject().Name(), "a");
}

TEST(Transform, ACycleIsRefused) {
    Testing::TestWorld tw;
    Engine::SceneObject& root = tw->CreateObject("Root");
    Engine::SceneObject& kid = root.CreateChild("Kid");
    // Accepting this would close a loop of parents with no root. The refusal must leave both
    // existing links as they were and say so in the log.
    root.GetTransform().SetParent(&kid.GetTransform());
    EXPECT_EQ(root.GetTransform().Parent(), nullptr);
    EXPECT_EQ(kid.GetTransform().Parent(), &root.GetTransform());
    EXPECT_TRUE(tw.Log().Contains("descendant"));
}

TEST(Transform, ReparentingUnderAnInactiveObjectDisables) {
    Testing::TestWorld tw;
    Engine::SceneObject& off = tw->CreateObject("Off");
    off.SetActive(false);
    Engine::SceneObject& item = tw->CreateObject("Item");
    item.GetTransform().SetParent(&off.GetTransform());
    // The item's own active flag was not touched; the result comes from the new parent alone.
    EXPECT_FALSE(item.ActiveInHierarchy());
}

}  // namespace
