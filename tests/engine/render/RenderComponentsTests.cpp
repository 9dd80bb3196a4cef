// The GL-free side of rendering: which camera is main, the screen, authored fields and animatable
// properties, and the shapes of the built-in meshes.

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Screen.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;

TEST(Camera, MainIsTheFlaggedEnabledCameraElseTheFirstEnabledOne) {
    Testing::TestWorld tw;
    // A world without cameras gives null, so callers have to check for it.
    EXPECT_EQ(Camera::Main(tw.World()), nullptr);

    auto& disabled = tw->CreateObject("Disabled").AddComponent<Camera>();
    disabled.SetEnabled(false);
    EXPECT_EQ(Camera::Main(tw.World()), nullptr);

    SceneObject& hidden = tw->CreateObject("Hidden");
    // The flag is on a child while the parent is switched off: an inactive ancestor rules a camera
    // out even when it is flagged.
    hidden.CreateChild("Child").AddComponent<Camera>().SetIsMain(true);
    hidden.SetActive(false);
    auto& first = tw->CreateObject("First").AddComponent<Camera>();
    auto& second = tw->CreateObject("Second").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(tw.World()), &first) << "no enabled camera is flagged: the first one";

    second.SetIsMain(true);
    EXPECT_EQ(Camera::Main(tw.World()), &second);
    hidden.SetActive(true);
    EXPECT_EQ(Camera::Main(tw.World()), hidden.ChildAt(0).GetComponent<Camera>())
        << "flagged, and earlier in the scene";
}

TEST(Camera, MathFollowsItsTransformAndTheScreen) {
    Testing::TestWorld tw;
    SceneObject& object = tw->CreateObject("Camera");
    object.GetTransform().SetPosition({0, 10, 0});
    object.GetTransform().SetEulerAngles({90, 0, 0});  // looking straight down
    auto& camera = object.AddComponent<Camera>();
    // On 200 by 100 the middle of the screen is (100, 50), which the ray starts from and the
    // projected point must return to.
    Screen::Of(tw.World()).SetSize(200, 100);
    const Ray ray = camera.ScreenPointToRay({100, 50, 0});
    EXPECT_NEAR(ray.Direction.y, -1.0f, 1e-5f);
    const Vec3 screen = camera.WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(screen.x, 100.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 50.0f, 1e-3f);
    // The third value is the distance in front of the camera: from a height of 10 down to the
    // origin.
    EXPECT_NEAR(screen.z, 10.0f, 1e-4f);
}

TEST(Screen, SafeAreaFollowsTheSizeUntilTheHostSetsOne) {
    Testing::TestWorld tw;
    Screen& screen = Screen::Of(tw.World());
    // Of gives one shared screen for each world, so a reference may be kept and sees later
    // changes.
    EXPECT_EQ(&screen, &Screen::Of(tw.World()));
    EXPECT_EQ(screen.SafeArea(), (Rect{0, 0, 540, 960}));
    int changes = 0;
    screen.SizeChanged.Subscribe([&](int, int) { ++changes; });
    screen.SetSize(1080, 1920);
    // The same size again must not notify, so the count stays at one.
    screen.SetSize(1080, 1920);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(screen.SafeArea(), (Rect{0, 0, 1080, 1920}));
    screen.SetSafeArea({0, 60, 1080, 1800});
    // An area set by the host is kept as it is, not scaled or clipped, even though it is now
    // larger than the screen. ResetSafeArea makes it follow the size again.
    screen.SetSize(720, 1280);
    EXPECT_EQ(screen.SafeArea(), (Rect{0, 60, 1080, 1800}));
    screen.ResetSafeArea();
    EXPECT_EQ(screen.SafeArea(), (Rect{0, 0, 720, 1280}));
}

TEST(RenderComponents, AreRegisteredByNameWithTheTextureOffsetAnimatable) {
    // A registry of its own, so what is found in it was put there by RegisterRenderComponents.
    ComponentRegistry registry;
    RegisterRenderComponents(registry);
    for (const char* name : {"Camera", "MeshRenderer", "DirectionalLight"}) {
        ASSERT_NE(registry.Find(name), nullptr) << name;
        EXPECT_TRUE(registry.Find(name)->Create) << name;
    }
    const ComponentTypeInfo& info = *registry.Find("MeshRenderer");
    // An assert and not an expect, as the lookups with at() below would throw on a missing name.
    ASSERT_TRUE(info.Animatables.contains("TextureOffsetX"));
    MeshRenderer mr;
    mr.SetTextureOffset({0.25f, 0.5f});
    // The setter changes one half of the offset: x goes from 0.25 to 0.75 and y must stay 0.5.
    info.Animatables.at("TextureOffsetX").Set(mr, 0.75f);
    EXPECT_EQ(mr.Material().TextureOffset(), Vec2(0.75f, 0.5f));
    EXPECT_FLOAT_EQ(info.Animatables.at("TextureOffsetX").Get(mr), 0.75f);
}

TEST(DirectionalLight, ShinesAlongItsForward) {
    Testing::TestWorld tw;
    SceneObject& sun = tw->CreateObject("Sun");
    // A pitch of 90 degrees points the forward direction straight down, which is the light's
    // direction too.
    sun.GetTransform().SetEulerAngles({90, 0, 0});
    auto& light = sun.AddComponent<DirectionalLight>();
    EXPECT_NEAR(light.Direction().y, -1.0f, 1e-5f);
}

// Every mesh: indices in range, unit normals, inside its stated extents, and every triangle of
// the closed convex shapes wound to face outwards.
class Meshes : public ::testing::TestWithParam<std::pair<MeshKind, float>> {};

TEST_P(Meshes, AreWellFormedAndFaceOutwardsAtEveryLevelOfDetail) {
    const auto [kind, param] = GetParam();
    // Holds the index count of the level before, three to a triangle. It is compared with other
    // index counts, so the factor does not matter.
    std::size_t finerTriangles = 0;
    for (int detail = 0; detail < MeshDetailLevels; ++detail) {
        SCOPED_TRACE(detail);
        const MeshData mesh = BuildMesh(kind, param, detail);
        // A round kind picks level 0 when huge on screen and a coarser one at radius zero. A flat
        // kind picks level 0 for both, so the kinds need not be listed here.
        const bool roundKind = MeshDetail(kind, 1e6f) == 0 && MeshDetail(kind, 0.0f) > 0;
        if (detail > 0) {
            if (roundKind) {
                EXPECT_LT(mesh.Indices.size(), finerTriangles) << "a coarser level has fewer triangles";
            } else {
                EXPECT_EQ(mesh.Indices.size(), finerTriangles) << "flat shapes have one level";
            }
        }
        finerTriangles = mesh.Indices.size();
        ASSERT_FALSE(mesh.Indices.empty());
        ASSERT_EQ(mesh.Indices.size() % 3, 0u);
        for (std::uint16_t i : mesh.Indices) {
            // This has to stop the test before the loop over triangles, which uses the indices
            // without checking them.
            ASSERT_LT(i, mesh.Vertices.size());
        }
        for (const auto& v : mesh.Vertices) {
            EXPECT_NEAR(glm::length(v.Normal), 1.0f, 1e-4f);
            for (int a = 0; a < 3; ++a) {
                EXPECT_LE(std::abs(v.Position[a]), mesh.HalfExtents[a] + 1e-5f) << ToString(kind);
            }
        }
        // These shapes surround the origin, so the middle of a triangle, taken as a vector, points
        // outwards. The tube is left out because its inner wall faces the axis; there a corner's
        // own normal tells the side.
        const bool convex = kind != MeshKind::Tube && kind != MeshKind::Plane && kind != MeshKind::Quad;
        for (std::size_t t = 0; t < mesh.Indices.size(); t += 3) {
            const Vec3 a = mesh.Vertices[mesh.Indices[t]].Position;
            const Vec3 b = mesh.Vertices[mesh.Indices[t + 1]].Position;
            const Vec3 c = mesh.Vertices[mesh.Indices[t + 2]].Position;
            // The order of the corners sets the sign. For the plane, (0,0,0), (0,0,1), (1,0,0)
            // gives (0,1,0), which is up; swapping two corners would turn it down.
            const Vec3 face = glm::cross(b - a, c - a);
            const Vec3 outward = convex                    ? (a + b + c) / 3.0f
                                 : kind == MeshKind::Plane ? Vec3(0, 1, 0)
                                 : kind == MeshKind::Quad  ? Vec3(0, 0, -1)
                                                           : mesh.Vertices[mesh.Indices[t]].Normal;
            // Strictly above zero, so a triangle with no area fails as well.
            ASSERT_GT(glm::dot(face, outward), 0.0f) << ToString(kind) << " triangle " << t / 3;
        }
    }
}

TEST(MeshShapes, TheCoarsestDetailWhoseOutlineStaysWithinAQuarterPixelIsChosen) {
    struct Case {
        MeshKind Kind;
        float RadiusPixels;
        int Detail;
    };
    // 32 segments around a tube, 16, 8; 24 around a sphere, 12, 6. An n-gon falls short of its
    // circle by r (1 - cos(pi / n)): a quarter pixel at r = 3.3 for 8 segments, 13 for 16; for a
    // sphere at 1.9 for 6 and 7.3 for 12.
    for (const Case& c :
         {Case{MeshKind::Tube, 200.0f, 0}, Case{MeshKind::Tube, 14.0f, 0}, Case{MeshKind::Tube, 12.0f, 1},
          Case{MeshKind::Cylinder, 3.5f, 1}, Case{MeshKind::Cylinder, 3.0f, 2},
          Case{MeshKind::Sphere, 8.0f, 0}, Case{MeshKind::Sphere, 7.0f, 1}, Case{MeshKind::Capsule, 1.5f, 2},
          Case{MeshKind::Sphere, 0.0f, 2}, Case{MeshKind::Box, 0.0f, 0}, Case{MeshKind::Plane, 0.0f, 0},
          Case{MeshKind::Quad, 0.0f, 0}}) {
        // A tube at 14 pixels would miss by 0.27 with 16 segments, so it keeps 32. At 12 pixels it
        // misses by 0.23 and may use 16, while 8 would miss by 0.91. Flat kinds stay at level 0
        // even at radius zero.
        EXPECT_EQ(MeshDetail(c.Kind, c.RadiusPixels), c.Detail) << ToString(c.Kind) << " " << c.RadiusPixels;
    }
    // Coarser or not, a sphere keeps its size: the outline's corners lie on the true circle.
    for (int detail = 0; detail < MeshDetailLevels; ++detail) {
        float widest = 0.0f;
        for (const auto& v : BuildMesh(MeshKind::Sphere, 0.0f, detail).Vertices) {
            widest = std::max(widest, std::abs(v.Position.x));
        }
        EXPECT_NEAR(widest, 0.5f, 1e-5f) << detail;
    }
}

// The last argument names each test after its mesh kind. Test names must be unique, so a second
// entry for the same kind would need another naming.
INSTANTIATE_TEST_SUITE_P(, Meshes,
                         ::testing::Values(std::pair{MeshKind::Box, 0.0f},
                                           std::pair{MeshKind::Cylinder, 0.0f},
                                           std::pair{MeshKind::Tube, 0.35f},
                                           std::pair{MeshKind::Sphere, 0.0f},
                                           std::pair{MeshKind::Capsule, 2.5f},
                                           std::pair{MeshKind::Plane, 0.0f}, std::pair{MeshKind::Quad, 0.0f}),
                         [](const auto& info) { return std::string(ToString(info.param.first)); });

TEST(MeshShapes, TubeHoleAndCapsuleHeightFollowTheRenderer) {
    MeshRenderer tube;
    tube.SetMesh(MeshKind::Tube);
    tube.SetInnerRadius(0.4f);
    const MeshData mesh = BuildMesh(MeshKind::Tube, MeshParam(tube));
    // Starts beyond the outer radius of 0.5, so the first vertex already replaces it.
    float nearestToAxis = 1.0f;
    for (const auto& v : mesh.Vertices) {
        // The tube's axis is Y, so the distance from it is measured in x and z.
        nearestToAxis = std::min(nearestToAxis, glm::length(Vec2(v.Position.x, v.Position.z)));
    }
    EXPECT_NEAR(nearestToAxis, 0.2f, 1e-4f) << "the hole is 0.4 of the 0.5 radius";

    MeshRenderer capsule;
    capsule.SetMesh(MeshKind::Capsule);
    // Four times as tall as wide. The parameter and the scale both come from the renderer, and
    // together they must give back the authored size.
    capsule.SetSize({0.5f, 2.0f, 0.5f});
    const MeshData cap = BuildMesh(MeshKind::Capsule, MeshParam(capsule));
    const Vec3 scale = MeshScale(capsule);
    // The mesh's full height times its scale has to be 2, however the height is shared between the
    // two.
    EXPECT_NEAR(cap.HalfExtents.y * 2.0f * scale.y, 2.0f, 1e-4f);
    EXPECT_NEAR(cap.HalfExtents.x * 2.0f * scale.x, 0.5f, 1e-4f);
}

}  // namespace
