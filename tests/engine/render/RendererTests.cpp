// The renderer without a GPU: what it hands a backend each frame. A recording backend stands in
// for GL, as a backend for another graphics API would.

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// Runs the renderer against a backend that notes a few facts about each frame instead of drawing
// it, then checks those notes. The fixture installs the backend and a camera; a test adds meshes,
// passes or settings and steps the world, and the step ends in a Draw call whose record Last()
// returns. What the record leaves out, such as the scene's size, the sun's view and the detail of
// a mesh, is read from the renderer's own LastFrame(). Objects and passes must be in place before
// the step that should show them.
class RecordingBackend final : public IRenderBackend {
public:
    // Values copied out of a frame, so that a test can read them after Draw has returned without
    // relying on how long the frame or its materials live.
    struct Drawn {
        std::vector<std::string> Opaque;
        std::vector<std::string> Transparent;
        int Shadows = 0;
        std::size_t SceneVertices = 0;
        std::vector<Color> Overlay;
    };
    std::vector<Drawn> Frames;

    void Draw(const RenderFrame& frame, TextureLoader& /*textures*/) override {
        Drawn d;
        for (const MeshDraw& m : frame.Opaque) {
            d.Opaque.push_back(ToString(m.Kind));
        }
        for (const MeshDraw& m : frame.Transparent) {
            // Recorded by texture and not by kind: the transparent meshes here are all quads, and
            // the texture name is what tells "near" from "far".
            d.Transparent.push_back(m.Material->Texture());
        }
        d.Shadows = static_cast<int>(frame.Shadows.size());
        // Counts vertices, not triangles: one triangle from a scene pass shows up as 3.
        d.SceneVertices = frame.SceneTriangles.size();
        for (const OverlayQuad& q : frame.Overlay) {
            d.Overlay.push_back(q.Tint);
        }
        Frames.push_back(std::move(d));
    }
    Image ReadPixels(int, int) override { return {}; }
    std::string Description() const override { return "recorder"; }
};

OverlayQuad Tinted(Color tint) {
    OverlayQuad q;
    q.Tint = tint;
    return q;
}

struct RendererFixture : ::testing::Test {
    Testing::TestWorld tw;
    // Borrowed pointers: the recorder is handed over to Install, and the renderer belongs to the
    // world in tw, so neither is deleted here.
    RecordingBackend* backend = nullptr;
    Renderer* renderer = nullptr;

    void SetUp() override {
        auto recorder = std::make_unique<RecordingBackend>();
        // Taken before the move below, which leaves the unique_ptr null.
        backend = recorder.get();
        renderer = &Renderer::Install(tw.World(), std::move(recorder));
        tw->CreateObject("Camera").AddComponent<Camera>();  // at the origin, looking along +Z
    }
    // Creates a mesh object named after its kind, opaque and with an empty texture name unless
    // told otherwise. The mesh is returned so that a caller can go on to set its size or its
    // shadow casting.
    MeshRenderer& Add(MeshKind kind, Vec3 position, const char* texture = "", bool transparent = false) {
        auto& mesh = tw->CreateObject(ToString(kind)).AddComponent<MeshRenderer>();
        mesh.GetTransform().SetPosition(position);
        mesh.SetMesh(kind);
        mesh.Material().SetTexture(texture);
        mesh.Material().SetTransparent(transparent);
        return mesh;
    }
    // Needs at least one drawn frame, as back() on an empty vector is undefined. The reference
    // goes stale with the next step, because adding a frame may move the vector's elements.
    const RecordingBackend::Drawn& Last() { return backend->Frames.back(); }
};

TEST_F(RendererFixture, HandsTheBackendTheVisibleMeshesTransparentOnesBackToFrontWithTheirShadows) {
    Add(MeshKind::Box, {0, 1, 5});
    Add(MeshKind::Sphere, {0, 1, -5});  // behind the camera
    Add(MeshKind::Cylinder, {1, 1, 6});
    // The nearer quad (z = 4) is added before the farther one (z = 9), so plain scene order would
    // give "near", "far" and fail the check for back to front.
    Add(MeshKind::Quad, {0, 0, 4}, "near", true);
    Add(MeshKind::Quad, {0, 0, 9}, "far", true);
    Add(MeshKind::Plane, {0, -1, 5}).SetSize({10, 1, 10});  // below the shadow plane: casts none
    tw.Step();
    // An ASSERT, so that the test stops here when nothing was drawn instead of calling Last()
    // without a frame.
    ASSERT_EQ(backend->Frames.size(), 1u) << "one frame drawn by the Render phase";
    EXPECT_EQ(Last().Opaque, (std::vector<std::string>{"Box", "Cylinder", "Plane"})) << "in scene order";
    EXPECT_EQ(Last().Transparent, (std::vector<std::string>{"far", "near"}));
    // The sphere at z = -5 is the one culled mesh; the other five make up the three opaque and two
    // transparent entries.
    EXPECT_EQ(renderer->LastFrameStats().Culled, 1);
    EXPECT_EQ(Last().Shadows, 2)
        << "the box and the cylinder; the quads stand in the plane, the table lies under it";
}

TEST_F(RendererFixture, PassesRunInOrderAndOneRemovedDuringTheFrameDoesNotRun) {
    std::vector<std::string> ran;
    // Captured by reference, because the first pass is registered before the second has an id. The
    // id is filled in before the step, so the lambda sees the real one when it runs.
    Renderer::PassId second = 0;
    renderer->AddScenePass([&](const SceneView&, std::vector<SceneVertex>& triangles) {
        ran.push_back("scene");
        // Three default vertices make one triangle; only their number is checked.
        triangles.insert(triangles.end(), 3, SceneVertex{});
    });
    renderer->AddOverlayPass([&](OverlayList& list) {
        ran.push_back("first");
        list.Add(Tinted({1, 0, 0, 1}));
        // Removes a later pass while the renderer is in the middle of running them. The second
        // pass must be skipped in this same frame, and the third must still get its turn.
        renderer->RemoveOverlayPass(second);
    });
    second = renderer->AddOverlayPass([&](OverlayList&) { ran.push_back("second"); });
    renderer->AddOverlayPass([&](OverlayList& list) {
        ran.push_back("third");
        list.Add(Tinted({0, 0, 1, 1}));
    });
    tw.Step();
    // The overlay is built first: it decides whether the scene under it is drawn at all.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "third", "scene"}));
    EXPECT_EQ(Last().SceneVertices, 3u);
    // Guards the two index accesses below. The two quads come from the first and third passes, red
    // and then blue.
    ASSERT_EQ(Last().Overlay.size(), 2u);
    EXPECT_EQ(Last().Overlay[0].R, 1.0f) << "overlay quads keep the order of their passes";
    EXPECT_EQ(Last().Overlay[1].B, 1.0f);
}

// Only a quad that hides every pixel (solid, opaque at both ends, square corners, the whole
// screen) lets the renderer leave the 3D scene out; the headless screen is 540 x 960.
struct CoverCase {
    // Becomes part of the test's name, so it has to be unique in the table and free of spaces and
    // punctuation.
    const char* Name;
    OverlayQuad Quad;
    bool Covers;
};

// Sets only the box and the tint and leaves the other fields at their defaults. The covering cases
// rely on those defaults meaning a solid quad with square corners; the helpers further down each
// spoil one property.
OverlayQuad Cover(Rect box, float alpha = 1.0f) {
    OverlayQuad q;
    q.Box = box;
    q.Tint = {0.5f, 0.7f, 0.9f, alpha};
    return q;
}

// Adds only the parameter interface, since the fixture already derives from ::testing::Test;
// TestWithParam would bring in a second Test base.
class CoveredScene : public RendererFixture, public ::testing::WithParamInterface<CoverCase> {};

// One decision is checked from several sides: the statistics flag, the meshes, the vertices of the
// scene pass and the camera flag must all agree with Covers, while the overlay quad arrives either
// way.
TEST_P(CoveredScene, IsLeftOutOnlyUnderAnOpaqueFullScreenQuad) {
    Add(MeshKind::Box, {0, 1, 5});
    // Gives the scene something besides the box, so that a covered frame must also lose the 3
    // vertices that come from passes.
    renderer->AddScenePass([&](const SceneView&, std::vector<SceneVertex>& triangles) {
        triangles.insert(triangles.end(), 3, SceneVertex{});
    });
    renderer->AddOverlayPass([&](OverlayList& list) { list.Add(GetParam().Quad); });
    tw.Step();
    EXPECT_EQ(renderer->LastFrameStats().SceneCovered, GetParam().Covers);
    EXPECT_EQ(Last().Opaque.empty(), GetParam().Covers);
    EXPECT_EQ(Last().SceneVertices, GetParam().Covers ? 0u : 3u);
    EXPECT_EQ(renderer->LastFrame().HasCamera, !GetParam().Covers);
    EXPECT_EQ(Last().Overlay.size(), 1u) << "the overlay itself is always drawn";
}

OverlayQuad Rounded() {
    OverlayQuad q = Cover({0, 0, 540, 960});
    q.CornerRadius = 4.0f;
    return q;
}
// Same box and opaque tint as the exact cover, with only the fill changed: an opaque tint is not
// enough once a texture supplies the pixels.
OverlayQuad Textured() {
    OverlayQuad q = Cover({0, 0, 540, 960});
    q.Fill = OverlayFill::Texture;
    q.Texture = "paper";
    return q;
}
// The box spans -10 to 590 by -10 to 990, more than the screen, and the base tint has alpha 1.
// Only the top tint's alpha of 0.5 can therefore stop it from covering.
OverlayQuad FadingToTheTop() {
    OverlayQuad q = Cover({-10, -10, 600, 1000});
    q.Gradient = true;
    q.TintTop = {1, 1, 1, 0.5f};
    return q;
}

// Each failing case breaks one condition by itself. OnePixelShort, for example, spans y = 1 to 960
// and leaves the lowest row of pixels open, while LargerThanTheScreen spans -5 to 555 by -5 to 975
// and still covers.
INSTANTIATE_TEST_SUITE_P(
    Renderer, CoveredScene,
    ::testing::Values(CoverCase{"ExactlyTheScreen", Cover({0, 0, 540, 960}), true},
                      CoverCase{"LargerThanTheScreen", Cover({-5, -5, 560, 980}), true},
                      CoverCase{"FadingOut", Cover({0, 0, 540, 960}, 0.99f), false},
                      CoverCase{"OnePixelShort", Cover({0, 1, 540, 959}), false},
                      CoverCase{"RoundedCorners", Rounded(), false}, CoverCase{"ATexture", Textured(), false},
                      CoverCase{"AGradientWithATranslucentEnd", FadingToTheTop(), false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RendererFixture, DebugTextBecomesQuadsWhateverTheCharacters) {
    renderer->AddOverlayPass([&](OverlayList& list) {
        list.AddDebugText("60 fps", {8, 100}, 2.0f, {1, 1, 1, 1});
        // Control characters and bytes above 0x7f. Where char is signed the latter are negative,
        // so a glyph index taken straight from them would point in front of the table.
        list.AddDebugText("\x01\xff\xc3\xa9\n\t", {8, 50}, 2.0f, {0, 1, 0, 1});
    });
    tw.Step();
    const std::vector<Color>& quads = Last().Overlay;
    ASSERT_FALSE(quads.empty());
    // Colour tells the two strings apart: the first is white (R = 1), the second green (R = 0), so
    // whatever is not green belongs to "60 fps".
    const auto green =
        std::count_if(quads.begin(), quads.end(), [](const Color& c) { return c.G == 1 && c.R == 0; });
    EXPECT_GT(green, 0) << "characters outside printable ASCII show as '?' instead of reading past the font";
    // More than ten quads for six characters: one quad per character would not reach that.
    EXPECT_GT(quads.size() - static_cast<std::size_t>(green), 10u);
    for (const OverlayQuad& q : renderer->LastFrame().Overlay) {
        EXPECT_GT(q.Box.Width, 0.0f);
        // Y grows upward and text hangs down from its corner. The lower string starts at 50, so
        // nothing may go below 50 - 28 = 22; the upper one starts at 100, which is the ceiling.
        EXPECT_GE(q.Box.Y, 50.0f - 14.0f * 2.0f) << "below its top-left corner, one line or two high";
        EXPECT_LE(q.Box.Y + q.Box.Height, 100.0f);
    }
}

TEST_F(RendererFixture, WithoutSettingsTheSceneIsDrawnAtTheScreensSizeWithBlobShadowsAlone) {
    Add(MeshKind::Box, {0, 0.5f, 5});
    // Differs from the default 540 x 960, so the sizes expected below can only come from the
    // Screen.
    Screen::Of(tw.World()).SetSize(1080, 1920);
    tw.Step();
    const RenderFrame& frame = renderer->LastFrame();
    EXPECT_EQ(frame.SceneWidth, 1080);
    EXPECT_EQ(frame.SceneHeight, 1920);
    EXPECT_EQ(frame.Samples, 0);
    EXPECT_EQ(frame.Sun.MapSize, 0);
    EXPECT_EQ(Last().Shadows, 1);
}

// One world goes through several screen sizes, so each round also shows that nothing is left over
// from the size before.
TEST_F(RendererFixture, SettingsCapTheScenesPixelsKeepingItsShapeAndAskForSamples) {
    auto& settings = tw->CreateObject("Settings").AddComponent<RenderSettings>();
    settings.SetMaxScenePixels(540 * 960);
    settings.SetMsaaSamples(4);
    struct Case {
        int Width, Height, SceneWidth, SceneHeight;
    };
    // The cap is 518400 pixels. 300 x 400 lies below it and is not enlarged. 1080 x 1920 has four
    // times as many, so each side is halved. 1440 x 3120 has 4492800: the square root of 518400 /
    // 4492800 is about 0.3397, giving 489.1 x 1059.8, and both sides are rounded down.
    for (const Case& c : {Case{540, 960, 540, 960}, Case{300, 400, 300, 400}, Case{1080, 1920, 540, 960},
                          Case{1440, 3120, 489, 1059}}) {
        Screen::Of(tw.World()).SetSize(c.Width, c.Height);
        tw.Step();
        const RenderFrame& frame = renderer->LastFrame();
        // The frame keeps the screen's own width; only the scene's size is capped.
        EXPECT_EQ(frame.Width, c.Width);
        EXPECT_EQ(frame.SceneWidth, c.SceneWidth) << c.Width << "x" << c.Height;
        EXPECT_EQ(frame.SceneHeight, c.SceneHeight) << c.Width << "x" << c.Height;
        EXPECT_LE(frame.SceneWidth * frame.SceneHeight, 540 * 960);
        EXPECT_EQ(frame.Samples, 4);
    }
}

TEST_F(RendererFixture, SettingsAskForTheEdgeFilterAndRoundShapesGetTheDetailTheirSizeOnScreenNeeds) {
    tw.Step();
    EXPECT_FALSE(renderer->LastFrame().EdgeFilter) << "off without settings";
    auto& settings = tw->CreateObject("Settings").AddComponent<RenderSettings>();
    settings.SetEdgeFilter(true);
    // Spheres of one size, near and far; a box, which has one shape at every size.
    Add(MeshKind::Sphere, {0, 0, 2});
    Add(MeshKind::Sphere, {0, 0, 80});
    Add(MeshKind::Sphere, {0, 0, 400});
    Add(MeshKind::Box, {0, 0, 400});
    tw.Step();
    const RenderFrame& frame = renderer->LastFrame();
    EXPECT_TRUE(frame.EdgeFilter);
    ASSERT_EQ(frame.Opaque.size(), 4u);
    std::vector<int> details;
    for (const MeshDraw& draw : frame.Opaque) {
        details.push_back(draw.Detail);
    }
    // Detail 0 is the finest level and higher numbers are coarser. The spheres at 2, 80 and 400
    // get 0, 1 and 2; the box stays at 0 although it is as far away as the last sphere.
    EXPECT_EQ(details, (std::vector<int>{0, 1, 2, 0}));

    // A larger screen draws the same sphere at 80 larger, finer; one around the camera at the
    // finest.
    Screen::Of(tw.World()).SetSize(2160, 3840);
    tw.Step();
    // Index 1 is the sphere at 80, since opaque meshes keep scene order. With each side of the
    // screen four times as long it goes from level 1 to 0.
    EXPECT_EQ(renderer->LastFrame().Opaque[1].Detail, 0);
    // The camera at the origin lies inside this sphere, so its distance says nothing useful about
    // its size on screen. The screen goes back to 540 x 960 first, so that level 0 is not owed to
    // the larger one.
    Add(MeshKind::Sphere, {0, 0, 1}).SetSize({4, 4, 4});
    Screen::Of(tw.World()).SetSize(540, 960);
    tw.Step();
    EXPECT_EQ(renderer->LastFrame().Opaque.back().Detail, 0);
}

TEST_F(RendererFixture, TheSunsViewHoldsEveryCasterAndOnlyCastersSizeIt) {
    auto& settings = tw->CreateObject("Settings").AddComponent<RenderSettings>();
    settings.SetShadowMapSize(512);
    settings.SetBlobShadowOpacity(0.0f);
    tw->CreateObject("Sun").AddComponent<DirectionalLight>().GetTransform().SetEulerAngles({50, 30, 0});
    tw.Step();
    // A map size of 0 stands for no shadow map, even though the settings ask for 512 and a sun
    // exists.
    EXPECT_EQ(renderer->LastFrame().Sun.MapSize, 0) << "nothing casts: no map";

    Add(MeshKind::Box, {-2, 0, 6}).SetSize({1, 2, 1});
    Add(MeshKind::Sphere, {3, 1, 9});
    auto& floor = Add(MeshKind::Plane, {0, -1, 8});
    floor.SetSize({200, 1, 200});
    // The floor is drawn but casts nothing, so it must not widen the sun's view.
    floor.SetCastShadow(false);
    tw.Step();
    const RenderFrame& frame = renderer->LastFrame();
    ASSERT_EQ(frame.Sun.MapSize, 512);
    EXPECT_EQ(Last().Shadows, 0) << "no blobs at opacity 0";
    float widest = 0.0f;
    for (const MeshDraw& draw : frame.Opaque) {
        // Meshes that cast nothing may reach outside the sun's view, as the floor does.
        if (!draw.CastShadow) {
            continue;
        }
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of the counter pick the signs of x, y and z, so 0 to 7 visits every
            // corner of the box; corner 5 (binary 101) is (1, -1, 1).
            const Vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                            (corner & 4) ? 1.0f : -1.0f);
            // Column 3 of the model matrix is the mesh's position. The result is compared without
            // dividing by w, which fits a parallel projection, where w stays 1.
            const Vec4 p =
                frame.Sun.ViewProjection * Vec4(Vec3(draw.Model[3]) + sign * draw.HalfExtentsWorld, 1.0f);
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_LE(std::abs(p[axis]), 1.0f) << ToString(draw.Kind) << " corner " << corner;
                widest = std::max(widest, std::abs(p[axis]));
            }
        }
    }
    // A view fitted to the floor would reach about 100 units from its centre, and the casters, a
    // few units from that centre, would stay close to 0.
    EXPECT_GT(widest, 0.7f) << "the view is fitted to the casters, not to the 200-unit floor";
}

}  // namespace
