// The live virtual camera: highest priority, the latest enabled on a tie, blended with ease in-out.

#include "engine/core/SceneObject.h"
#include "engine/fx/CameraBrain.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Engine::Vec3;
using Engine::VirtualCamera;

// A world with frames of 0.1 s and a brain aimed at a plain object, which has no Camera component;
// the field of view is therefore read from the brain. Tw must stay the first member, as Main and
// Brain are initialised from it.
struct Rig {
    Testing::TestWorld Tw{0.1f};
    Engine::SceneObject& Main = Tw->CreateObject("Main Camera");
    Engine::CameraBrain& Brain = Engine::CameraBrain::Of(Tw.World());

    Rig() { Brain.SetTarget(&Main); }

    // A blend time of 0, the default, makes a switch to this camera immediate. Cameras are enabled
    // in the order of these calls, which decides ties in priority.
    VirtualCamera& Make(const char* name, int priority, Vec3 position, float fov = 60.0f,
                        float blend = 0.0f) {
        Engine::SceneObject& o = Tw->CreateObject(name);
        o.GetTransform().SetPosition(position);
        auto& cam = o.AddComponent<VirtualCamera>();
        cam.SetPriority(priority);
        cam.SetFieldOfView(fov);
        cam.SetBlendTime(blend);
        return cam;
    }
};

TEST(CameraBrain, TheHighestPriorityDrivesTheMainCamera) {
    Rig r;
    r.Make("Low", 5, {1, 0, 0});
    // Its field of view differs from the others' 60, so the check below tells whose lens is in use
    // as well as whose position.
    VirtualCamera& high = r.Make("High", 20, {2, 0, 0}, 40.0f);
    r.Make("Middle", 10, {3, 0, 0});
    r.Tw.Step();
    EXPECT_EQ(r.Brain.LiveCamera(), &high);
    EXPECT_EQ(r.Main.GetTransform().Position(), Vec3(2, 0, 0));
    EXPECT_FLOAT_EQ(r.Brain.FieldOfView(), 40.0f);

    // Deactivating the whole object is enough to take its camera out of the choice. Middle has no
    // blend time, so one step moves the view from x = 2 to x = 3.
    high.GetObject().SetActive(false);
    r.Tw.Step();
    EXPECT_EQ(r.Main.GetTransform().Position(), Vec3(3, 0, 0)) << "the next one takes over";
}

TEST(CameraBrain, OnATieTheMostRecentlyEnabledWins) {
    Rig r;
    VirtualCamera& a = r.Make("A", 10, {1, 0, 0});
    VirtualCamera& b = r.Make("B", 10, {2, 0, 0});
    r.Tw.Step();
    EXPECT_EQ(r.Brain.LiveCamera(), &b);
    // No frame passes between off and on, yet this counts as enabling A again and makes it later
    // than B.
    a.GetObject().SetActive(false);
    a.GetObject().SetActive(true);
    r.Tw.Step();
    EXPECT_EQ(r.Brain.LiveCamera(), &a);
    EXPECT_EQ(r.Main.GetTransform().Position(), Vec3(1, 0, 0));
}

TEST(CameraBrain, ASwitchBlendsWithEaseInOutOverTheNewCamerasBlendTime) {
    Rig r;
    VirtualCamera& start = r.Make("Start", 10, {0, 0, 0}, 30.0f);
    start.GetTransform().SetEulerAngles({0, 0, 0});
    r.Tw.Step();
    EXPECT_EQ(r.Main.GetTransform().Position(), Vec3(0, 0, 0)) << "the first camera is taken at once";

    // Has Start's priority but was enabled later. Its blend time of 1 s makes the switch last ten
    // steps.
    VirtualCamera& game = r.Make("Game", 10, {10, 0, 0}, 70.0f, 1.0f);
    game.GetTransform().SetEulerAngles({0, 90, 0});
    start.GetObject().SetActive(false);  // the way the opening view hands over
    r.Tw.Step();
    EXPECT_TRUE(r.Brain.IsBlending());
    // The frame that notices the switch starts the blend at time 0, so the view has not moved yet
    // and the steps below count from here.
    EXPECT_EQ(r.Main.GetTransform().Position(), Vec3(0, 0, 0));
    r.Tw.Step(2);  // 0.2 s: ease in, behind a linear blend
    // With t = 0.2 this is 0.04 * (3 - 0.4) = 0.104, so x = 1.04, where a linear blend would
    // already be at 2.
    EXPECT_NEAR(r.Main.GetTransform().Position().x, 10 * (0.04f * 2.6f), 1e-4f);  // 3t^2 - 2t^3
    r.Tw.Step(3);  // 0.5 s: halfway in position, rotation and field of view
    // At t = 0.5 the curve gives 0.75 - 0.25 = 0.5: x is 5, the field of view 30 + 0.5 * 40 = 50
    // and the turn half of 90 degrees.
    EXPECT_NEAR(r.Main.GetTransform().Position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(r.Brain.FieldOfView(), 50.0f, 1e-3f);
    EXPECT_NEAR(r.Main.GetTransform().EulerAngles().y, 45.0f, 1e-2f);
    // Brings the blend to its full 1 s.
    r.Tw.Step(5);
    EXPECT_FALSE(r.Brain.IsBlending());
    EXPECT_NEAR(r.Main.GetTransform().Position().x, 10.0f, 1e-5f);
    EXPECT_FLOAT_EQ(r.Brain.FieldOfView(), 70.0f);
    game.GetTransform().SetPosition({10, 5, 0});
    r.Tw.Step();
    EXPECT_EQ(r.Main.GetTransform().Position(), Vec3(10, 5, 0)) << "follows the live camera once blended";
}

TEST(CameraBrain, ASwitchDuringABlendStartsFromWhereTheViewIs) {
    Rig r;
    VirtualCamera& a = r.Make("A", 10, {0, 0, 0});
    r.Tw.Step();
    r.Make("B", 20, {10, 0, 0}, 60.0f, 1.0f);
    // One step starts the blend at time 0 and five more bring it to 0.5 s.
    r.Tw.Step(6);  // halfway: x = 5
    const float x = r.Main.GetTransform().Position().x;
    a.SetPriority(30);
    // The camera being switched to supplies the blend time. Left at Make's 0, A would take the
    // view at once and x would jump from 5 to 0.
    a.SetBlendTime(1.0f);
    // Again the first frame of a blend is time 0, so the view must still be exactly where the
    // interrupted blend left it.
    r.Tw.Step();
    EXPECT_NEAR(r.Main.GetTransform().Position().x, x, 1e-4f) << "no jump when the blend turns round";
    r.Tw.Step(10);
    EXPECT_NEAR(r.Main.GetTransform().Position().x, 0.0f, 1e-5f);
}

// The brain knows its cameras from their enable and disable hooks: every way a camera stops being
// enabled and active takes it out of the pick, and every way back brings it in as the most recent.
TEST(CameraBrain, EveryWayOfLeavingAndComingBackIsSeen) {
    struct Case {
        const char* Name;
        std::function<void(VirtualCamera&, Engine::SceneObject& parent)> Leave;
        std::function<void(VirtualCamera&, Engine::SceneObject& parent)> Return;
    };
    const Case cases[] = {
        {"component disabled", [](VirtualCamera& c, auto&) { c.SetEnabled(false); },
         [](VirtualCamera& c, auto&) { c.SetEnabled(true); }},
        {"object deactivated", [](VirtualCamera& c, auto&) { c.GetObject().SetActive(false); },
         [](VirtualCamera& c, auto&) { c.GetObject().SetActive(true); }},
        {"parent deactivated", [](VirtualCamera&, Engine::SceneObject& p) { p.SetActive(false); },
         [](VirtualCamera&, Engine::SceneObject& p) { p.SetActive(true); }},
        {"moved under an inactive object",
         [](VirtualCamera& c, auto&) {
             Engine::SceneObject& shelf = c.GetWorld().CreateObject("Shelf");
             shelf.SetActive(false);
             c.GetTransform().SetParent(&shelf.GetTransform());
         },
         [](VirtualCamera& c, Engine::SceneObject& p) { c.GetTransform().SetParent(&p.GetTransform()); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        Rig r;
        Engine::SceneObject& parent = r.Tw->CreateObject("Holder");
        VirtualCamera& other = r.Make("Other", 10, {1, 0, 0});
        VirtualCamera& cam = r.Make("Cam", 10, {2, 0, 0});
        cam.GetTransform().SetParent(&parent.GetTransform());
        r.Tw.Step();
        ASSERT_EQ(r.Brain.LiveCamera(), &cam);

        k.Leave(cam, parent);
        r.Tw.Step();
        EXPECT_EQ(r.Brain.CameraCount(), 1u);
        EXPECT_EQ(r.Brain.LiveCamera(), &other);

        other.GetObject().SetActive(false);
        other.GetObject().SetActive(true);  // now the most recent: cam must beat it by coming back
        k.Return(cam, parent);
        r.Tw.Step();
        EXPECT_EQ(r.Brain.CameraCount(), 2u);
        EXPECT_EQ(r.Brain.LiveCamera(), &cam);
    }
}

TEST(CameraBrain, ADestroyedCameraIsForgotten) {
    Rig r;
    VirtualCamera& low = r.Make("Low", 5, {1, 0, 0});
    VirtualCamera& high = r.Make("High", 20, {2, 0, 0});
    r.Tw.Step();
    r.Tw->Destroy(high.GetObject());
    r.Tw.Step();  // removed at the end of this frame, after the pick
    r.Tw.Step();
    EXPECT_EQ(r.Brain.CameraCount(), 1u);
    EXPECT_EQ(r.Brain.LiveCamera(), &low);
    EXPECT_EQ(r.Main.GetTransform().Position(), Vec3(1, 0, 0));
}

// With no target set the brain drives the world's main camera, found afresh each frame: a scene
// that brings its own camera is driven as soon as it is there.
TEST(CameraBrain, WithoutATargetDrivesTheMainCameraAndItsFieldOfView) {
    Testing::TestWorld tw{0.1f};
    Engine::CameraBrain& brain = Engine::CameraBrain::Of(tw.World());
    Engine::SceneObject& v = tw->CreateObject("Game View");
    v.GetTransform().SetPosition({0, 12, -9});
    auto& virtualCamera = v.AddComponent<VirtualCamera>();
    virtualCamera.SetFieldOfView(45.0f);
    tw.Step();  // no camera yet: nothing to drive, nothing breaks
    // The live camera is chosen even while there is nothing to drive.
    EXPECT_EQ(brain.LiveCamera(), &virtualCamera);

    // Created before the main camera and not marked as main, so a brain that took the first camera
    // it found would move the wrong one.
    Engine::SceneObject& other = tw->CreateObject("Other Camera");
    other.AddComponent<Engine::Camera>();
    Engine::SceneObject& main = tw->CreateObject("Main Camera");
    auto& camera = main.AddComponent<Engine::Camera>();
    camera.SetIsMain(true);
    tw.Step();
    EXPECT_EQ(main.GetTransform().Position(), Vec3(0, 12, -9));
    // Here the target does have a Camera component, and the blended field of view is written to
    // it.
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 45.0f);
    EXPECT_EQ(other.GetTransform().Position(), Vec3(0, 0, 0)) << "only the main camera moves";

    brain.SetTarget(&other);  // an explicit target takes over
    tw.Step();
    EXPECT_EQ(other.GetTransform().Position(), Vec3(0, 12, -9));
}

}  // namespace
