// Drawing for real on an offscreen GL context: what ends up in the framebuffer and in a screenshot.

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlBackend.h"
#include "tests/support/offscreen/OffscreenTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Engine;

// Both sides are even, so a budget of a quarter of the 14400 pixels, 3600, halves the scene to
// exactly 45 by 80. The scaling tests below rely on that whole factor of two.
constexpr int Width = 90;
constexpr int Height = 160;

// Ints rather than bytes, so that a failure message prints numbers and not characters.
struct Rgb {
    int R, G, B;
};

// A world with a camera at the origin looking along +Z, drawn by a renderer on a small surface.
class OffscreenRender : public Testing::OffscreenTest {
protected:
    OffscreenRender() : OffscreenTest(Width, Height) {}
    void SetUp() override {
        OffscreenTest::SetUp();
        // A skip raised in the base SetUp ends that function but not this one, so without this
        // return the world would be used with no context behind it.
        if (IsSkipped()) {
            return;
        }
        CameraObject = &World().CreateObject("Camera");
        MainCamera = &CameraObject->AddComponent<Camera>();
    }

    // The size goes to the renderer and not to the transform. The returned component also leads to
    // the object's transform and material, so a test can go on adjusting what it made.
    MeshRenderer& AddMesh(const char* name, MeshKind kind, Vec3 position, Color color,
                          Vec3 size = Vec3(1.0f)) {
        SceneObject& o = World().CreateObject(name);
        o.GetTransform().SetPosition(position);
        auto& mr = o.AddComponent<MeshRenderer>();
        mr.SetMesh(kind);
        mr.SetSize(size);
        mr.SetColor(color);
        return mr;
    }

    // Rows count from the top here, while WorldToScreenPoint counts y from the bottom, so callers
    // that probe a world point flip y first. Alpha is dropped.
    static Rgb PixelAt(const Image& image, int x, int yFromTop) {
        const std::uint8_t* p = image.At(x, yFromTop);
        return {p[0], p[1], p[2]};
    }
    // Pixel (45, 80), which assumes an image of the full Width by Height.
    static Rgb Centre(const Image& image) { return PixelAt(image, Width / 2, Height / 2); }

    // Both pointers belong to the world. A test that destroys the camera object must not use
    // either of them afterwards.
    SceneObject* CameraObject = nullptr;
    Camera* MainCamera = nullptr;
};

// The bounds are wide because a lit red surface is darker than 255; white, yellow and magenta
// still fail on green or blue.
bool IsRed(Rgb c) {
    return c.R > 150 && c.G < 60 && c.B < 60;
}

TEST_F(OffscreenRender, RedBoxInFrontOfTheCameraFillsTheCentre) {
    AddMesh("Box", MeshKind::Box, {0, 0, 5}, {1, 0, 0, 1});
    MainCamera->SetClearColor({0, 0, 1, 1});
    const Image image = Frame();
    const Rgb centre = Centre(image);
    EXPECT_TRUE(IsRed(centre)) << centre.R << " " << centre.G << " " << centre.B;
    const Rgb corner = PixelAt(image, 0, 0);
    EXPECT_EQ(corner.R, 0);
    EXPECT_EQ(corner.B, 255) << "the corner shows the clear colour";
    // Clearing the background is not counted as a draw call.
    EXPECT_EQ(GetRenderer().LastFrameStats().DrawCalls, 1);
}

TEST_F(OffscreenRender, EveryMeshKindIsVisibleFromTheFrontAndNothingBehindTheCameraIsDrawn) {
    MainCamera->SetClearColor({0, 0, 0, 1});
    for (MeshKind kind : {MeshKind::Box, MeshKind::Cylinder, MeshKind::Tube, MeshKind::Sphere,
                          MeshKind::Capsule, MeshKind::Plane, MeshKind::Quad}) {
        auto& mr = AddMesh(ToString(kind), kind, {0, 0, 5}, {1, 0, 0, 1});
        if (kind == MeshKind::Plane) {
            // A table top seen from above.
            mr.GetTransform().SetPosition({0, -1, 3});
            // The plane lies one unit below the eye, since at eye height it would be seen edge-on.
            // Eight deep around z = 3, it runs from z = -1 to 7, under the camera, and so reaches
            // the bottom rows of the image.
            mr.SetSize({4, 1, 8});
        }
        if (kind == MeshKind::Tube) {
            // Lying on its side, looked into from the front, the hole shows the background.
            mr.GetTransform().SetEulerAngles({90, 0, 0});
            // The inner radius is a fraction of the outer one: a size of 2 gives a radius of 1 and
            // a hole of radius 0.5.
            mr.SetInnerRadius(0.5f);
            mr.SetSize({2, 1, 2});
        }
        const Image image = Frame();
        // Two kinds cannot be probed at the centre. The plane lies wholly below the level line of
        // sight, so it is read four rows from the bottom, and the tube has its hole there, so its
        // wall is read 21 pixels to the right.
        const Rgb probe = kind == MeshKind::Plane  ? PixelAt(image, Width / 2, Height - 4)
                          : kind == MeshKind::Tube ? PixelAt(image, Width / 2 + 21, Height / 2)
                                                   : Centre(image);
        EXPECT_TRUE(IsRed(probe)) << ToString(kind) << ": " << probe.R << " " << probe.G << " " << probe.B;
        if (kind == MeshKind::Tube) {
            EXPECT_EQ(Centre(image).R, 0) << "the tube's hole";
        }
        // Left active, this shape would still be in the next kind's frame and could turn the probe
        // red in its place.
        mr.GetObject().SetActive(false);  // Destroy would only take effect after the next frame
        World().Destroy(mr.GetObject());
    }
    // A quad faces -Z: from behind it is culled.
    AddMesh("Back", MeshKind::Quad, {0, 0, 5}, {1, 0, 0, 1}).GetTransform().SetEulerAngles({0, 180, 0});
    // Green, so that it would show in a channel of its own, apart from the red quad.
    AddMesh("Behind", MeshKind::Box, {0, 0, -5}, {0, 1, 0, 1});
    const Image image = Frame();
    EXPECT_EQ(Centre(image).R, 0);
    EXPECT_EQ(Centre(image).G, 0);
    // The quad turned away is not in this count: its triangles are dropped by their facing while
    // the object itself is still submitted.
    EXPECT_EQ(GetRenderer().LastFrameStats().Culled, 1) << "the box behind the camera";
}

TEST_F(OffscreenRender, NearerOpaqueHidesFartherAndTransparentBlendsOverBoth) {
    AddMesh("Far", MeshKind::Box, {0, 0, 8}, {0, 0, 1, 1}, {3, 3, 1});
    AddMesh("Near", MeshKind::Box, {0, 0, 5}, {1, 0, 0, 1});  // added later, drawn in front anyway
    Rgb c = Centre(Frame());
    EXPECT_TRUE(IsRed(c));

    // The alpha of 0.5 and the transparent flag work together: the quad adds half of its green and
    // lets half of the red behind it through.
    auto& glass = AddMesh("Glass", MeshKind::Quad, {0, 0, 3}, {0, 1, 0, 0.5f}, {2, 2, 1});
    glass.Material().SetTransparent(true);
    // Unlit keeps the sum simple: half of 255 is about 128, inside the 100 to 160 checked below,
    // and a red above 150 halves to more than 75, above the 60 asked for.
    glass.Material().SetUnlit(true);
    c = Centre(Frame());
    EXPECT_GT(c.R, 60);
    EXPECT_GT(c.G, 100);
    EXPECT_LT(c.G, 160) << "half green over red: blended, not replaced";
}

TEST_F(OffscreenRender, AfterTheCompilerIsReleasedTheSceneStillDrawsAndAnotherBackendStillCompiles) {
    AddMesh("Box", MeshKind::Box, {0, 0, 5}, {1, 0, 0, 1});
    EXPECT_TRUE(IsRed(Centre(Frame())));  // the first frame compiles the scene's programs
    // The second frame has to draw with the programs made for the first one.
    EXPECT_TRUE(IsRed(Centre(Frame())));
    // A second backend on the same context must build programs of its own, which needs the
    // compiler again after the first backend has finished with it.
    Engine::GlBackend another;
    EXPECT_NO_THROW(another.PrepareScenePrograms());
}

TEST_F(OffscreenRender, LightingIsSoftAndFollowsTheLight) {
    auto& ball = AddMesh("Ball", MeshKind::Sphere, {0, 0, 4}, {1, 1, 1, 1}, Vec3(2.5f));
    // With no shadow from the ball itself, the two readings differ by the light alone.
    ball.SetCastShadow(false);
    SceneObject& sun = World().CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({0, 90, 0});  // shining along +X: the left side is lit
    auto& light = sun.AddComponent<DirectionalLight>();
    light.SetColor({1, 1, 1, 1});
    light.SetIntensity(1.0f);
    // Ambient light of 0.3 is about 76 of 255 on a white surface, which leaves room above the 40
    // asked of the dark side.
    light.SetAmbient({0.3f, 0.3f, 0.3f, 1});
    const Image image = Frame();
    // The probes sit at equal distances from the centre, both on the ball, so they differ in which
    // way the surface faces.
    const Rgb left = PixelAt(image, Width / 2 - 25, Height / 2);
    const Rgb right = PixelAt(image, Width / 2 + 25, Height / 2);
    EXPECT_GT(left.R, right.R + 60) << left.R << " vs " << right.R;
    EXPECT_GT(right.R, 40) << "the side away from the light is not black";
}

TEST_F(OffscreenRender, TextureOffsetMovesTheTextureAndMissingTexturesAreLoggedOnce) {
    // Four by four at a distance of two, the quad covers the centre whatever the texture offset
    // is.
    auto& quad = AddMesh("Quad", MeshKind::Quad, {0, 0, 2}, {1, 1, 1, 1}, {4, 4, 1});
    quad.Material().SetTexture("checker");
    quad.Material().SetUnlit(true);
    quad.SetTextureOffset({1.0f / 16.0f, 1.0f / 16.0f});  // the centre inside a square, not on a corner
    const Rgb before = Centre(Frame());
    // A square is 0.125 wide, so 1/16 is half a square. The centre's 0.5 moves to 0.5625, the
    // middle of the square from 0.5 to 0.625, and now to 0.6875, the middle of its neighbour,
    // which has the other shade.
    quad.SetTextureOffset({1.0f / 16.0f + 0.125f, 1.0f / 16.0f});  // one square along
    const Rgb after = Centre(Frame());
    EXPECT_GT(std::abs(before.R - after.R), 60) << before.R << " vs " << after.R;

    quad.Material().SetTexture("Textures/DoesNotExist.png");
    const Rgb untextured = Centre(Frame());
    // A second frame with the same missing name: the failed load has to be remembered, or the
    // count below would be two.
    Frame();
    EXPECT_GT(untextured.R, 250) << "drawn in its colour";
    EXPECT_EQ(Tw().Log().CountContaining("Textures/DoesNotExist.png"), 1u);
}

TEST_F(OffscreenRender, PngTexturesLoadFromTheContentDirectory) {
    // Texture names are looked up relative to this path, so it is set before the first frame asks
    // for the file.
    World().GetApplication().SetContentPath(Tw().TempDir());
    Image green;
    green.Width = 2;
    green.Height = 2;
    // Four opaque green pixels in RGBA order. As they are all alike, no filtering between them can
    // alter the colour, and the checks below can be exact.
    green.Pixels = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    std::string error;
    ASSERT_TRUE(WritePng(green, Tw().TempDir() / "green.png", error)) << error;
    auto& quad = AddMesh("Quad", MeshKind::Quad, {0, 0, 2}, {1, 1, 1, 1}, {4, 4, 1});
    // With a white tint and no lighting the texture's own colour reaches the screen unchanged.
    quad.Material().SetTexture("green.png");
    quad.Material().SetUnlit(true);
    const Rgb c = Centre(Frame());
    EXPECT_EQ(c.R, 0);
    EXPECT_EQ(c.G, 255);
}

TEST_F(OffscreenRender, ShadowDarkensTheTableUnderAnObject) {
    // The camera looks down at (0, 0, 1), so the centre pixel shows the table just where the roll
    // will stand.
    MainCamera->GetTransform().SetPosition({0, 6, -4});
    MainCamera->GetTransform().LookAt({0, 0, 1});
    auto& table = AddMesh("Table", MeshKind::Plane, {0, 0, 0}, {1, 1, 1, 1}, {20, 1, 20});
    table.Material().SetUnlit(true);
    // Taken before the roll exists. The unlit table has one flat colour, so this reading also
    // serves as the reference for the other pixel probed below.
    const Rgb bare = Centre(Frame());
    // At 0.8 high and centred at y = 0.4, the roll stands exactly on the table. Its radius of 0.5
    // puts its near edge at z = 0.5, and the probe at z = 0.42 lies just in front of that.
    AddMesh("Roll", MeshKind::Cylinder, {0, 0.4f, 1}, {1, 1, 1, 1}, {1.0f, 0.8f, 1.0f});
    const Image image = Frame();
    EXPECT_EQ(GetRenderer().LastFrameStats().ShadowsDrawn, 1) << "the roll, not the table below the plane";
    // Just in front of the roll, on the table, the blob shows.
    const Vec3 beside = MainCamera->WorldToScreenPoint({0.0f, 0.0f, 0.42f});
    // Screen y counts up from the bottom and image rows count down from the top, so y = 0 becomes
    // row 159.
    const Rgb shaded = PixelAt(image, static_cast<int>(beside.x), Height - 1 - static_cast<int>(beside.y));
    EXPECT_LT(shaded.R, bare.R - 10);
    EXPECT_GT(shaded.R, 80) << "soft, not black";
}

TEST_F(OffscreenRender, OverlayPassesRunAfterTheSceneWithTheFramebufferSize) {
    AddMesh("Box", MeshKind::Box, {0, 0, 5}, {1, 0, 0, 1});
    std::vector<std::pair<int, int>> calls;
    // The pass runs once in each frame until it is removed by this id. It writes to a local by
    // reference, so it must not run after the test body ends.
    const auto id = GetRenderer().AddOverlayPass([&](OverlayList& list) {
        calls.emplace_back(list.Width(), list.Height());
        list.AddDebugText("########", {Width / 2.0f - 20.0f, Height / 2.0f + 6.0f}, 3.0f, {1, 1, 1, 1});
    });
    // White pixels inside the red box: the text went on top of the scene.
    auto whiteOverTheBox = [](const Image& image) {
        int white = 0;
        // A window of 20 by 20 pixels around the centre. Green tells the white text from the red
        // box, whose green stays low.
        for (int y = Height / 2 - 10; y < Height / 2 + 10; ++y) {
            for (int x = Width / 2 - 10; x < Width / 2 + 10; ++x) {
                white += PixelAt(image, x, y).G > 200 ? 1 : 0;
            }
        }
        return white;
    };
    // This draws the single frame that the recorded call below belongs to.
    EXPECT_GT(whiteOverTheBox(Frame()), 20);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{Width, Height}}));
    GetRenderer().RemoveOverlayPass(id);
    EXPECT_EQ(whiteOverTheBox(Frame()), 0);
    // The count is still one, so the removed pass was not called for the second frame.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(OffscreenRender, ScreenshotFileHoldsTheFrame) {
    AddMesh("Box", MeshKind::Box, {0, 0, 5}, {1, 0, 0, 1});
    const Image frame = Frame();
    const auto file = Tw().TempDir() / "shot.png";
    std::string error;
    ASSERT_TRUE(WritePng(frame, file, error)) << error;
    Image read;
    ASSERT_TRUE(ReadImage(file, read, error)) << error;
    ASSERT_EQ(read.Width, Width);
    ASSERT_EQ(read.Height, Height);
    EXPECT_TRUE(IsRed(Centre(read)));
    // No clear colour was set in this test, so the corner must show the camera's default. The
    // margin of 1.5 covers rounding a float to a byte.
    const Color clear = Camera::DefaultClearColor;
    const Rgb corner = PixelAt(read, 0, 0);
    EXPECT_NEAR(corner.R, clear.R * 255.0f, 1.5f);
    EXPECT_NEAR(corner.G, clear.G * 255.0f, 1.5f);
    EXPECT_NEAR(corner.B, clear.B * 255.0f, 1.5f);

    // WritePng does not create the directory it is given. It fails and names the path in the
    // error, as ReadImage does for a file that is not there.
    EXPECT_FALSE(WritePng(frame, Tw().TempDir() / "missing" / "shot.png", error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_FALSE(ReadImage(Tw().TempDir() / "none.png", read, error));
    EXPECT_NE(error.find("none.png"), std::string::npos) << error;
}

TEST_F(OffscreenRender, WithNoCameraOnlyTheBackgroundIsDrawnAndThatIsLogged) {
    World().Destroy(*CameraObject);
    AddMesh("Box", MeshKind::Box, {0, 0, 5}, {1, 0, 0, 1});
    // Destroy takes effect at the end of a frame, so one step has to pass before the world is
    // really without a camera. CameraObject dangles from then on.
    Tw().Step();
    // With no camera to supply a clear colour, the default one is used.
    const Rgb c = Centre(Frame());
    EXPECT_NEAR(c.B, Camera::DefaultClearColor.B * 255.0f, 1.5f);
    EXPECT_EQ(Tw().Log().CountContaining("No enabled camera"), 1u);
}

TEST_F(OffscreenRender, WithNoCameraAndNothingToShowNoWarningIsLogged) {
    // A start-up screen made of canvases alone.
    World().Destroy(*CameraObject);
    Tw().Step(3);
    EXPECT_EQ(Tw().Log().CountContaining("No enabled camera"), 0u);
}

TEST_F(OffscreenRender, TheSunsShadowMapDarkensWhatACasterHidesFromTheLight) {
    MainCamera->GetTransform().SetPosition({0, 8, -2});
    MainCamera->GetTransform().LookAt({0, 0, 2});
    // A pitch of 90 degrees turns the forward direction from +Z to straight down.
    World().CreateObject("Sun").AddComponent<DirectionalLight>().GetTransform().SetEulerAngles({90, 0, 0});
    auto& settings = CameraObject->AddComponent<RenderSettings>();
    // Invisible blobs leave the shadow map as the one source of shadow, so the frame drawn before
    // the map is turned on is a reference without shadows.
    settings.SetBlobShadowOpacity(0.0f);
    settings.SetShadowStrength(0.8f);
    // One unit high and centred at y = -0.5, the table has its top at y = 0, the height of the
    // points probed below.
    auto& table = AddMesh("Table", MeshKind::Box, {0, -0.5f, 2}, {1, 1, 1, 1}, {8, 1, 8});
    // The table both casts and receives, which is the case where a surface could wrongly shadow
    // itself in speckles. The reading in the open checks for that.
    table.SetCastShadow(true);
    // A shelf above the table, the sun overhead: its shadow is its footprint, part of which the
    // camera sees past the shelf's near edge.
    auto& shelf = AddMesh("Shelf", MeshKind::Box, {0, 1.5f, 2}, {1, 0, 0, 1}, {2.2f, 0.1f, 2.2f});
    // The shelf's footprint runs from z = 0.9 to 3.1, so z = 1.15 is inside its shadow. The line
    // of sight to it passes the shelf's height near z = 0.6, in front of the edge, so the shelf
    // does not cover it.
    const Vec3 under = MainCamera->WorldToScreenPoint({0.0f, 0.0f, 1.15f});
    // The shelf ends at x = 1.1, so this point is well clear of its shadow.
    const Vec3 open = MainCamera->WorldToScreenPoint({2.5f, 0.0f, 2.0f});
    auto at = [](const Image& image, Vec3 p) {
        return PixelAt(image, static_cast<int>(p.x), Height - 1 - static_cast<int>(p.y));
    };
    const Image blobsOnly = Frame();
    // Setting a size is what turns the map on; the frame before this had none.
    settings.SetShadowMapSize(256);
    const Image mapped = Frame();
    EXPECT_EQ(GetRenderer().LastFrame().Sun.MapSize, 256);
    EXPECT_LT(at(mapped, under).R, at(blobsOnly, under).R - 40) << "in the shadow of the shelf";
    EXPECT_GT(at(mapped, under).R, 40) << "a shadow keeps the ambient light";
    EXPECT_NEAR(at(mapped, open).R, at(blobsOnly, open).R, 3) << "in the open, no shadow and no speckle";

    // The map is kept while nothing changes, so a caster that moves must take its shadow along.
    const Image again = Frame();
    EXPECT_EQ(at(again, under).R, at(mapped, under).R) << "an unchanged scene keeps its shadow";
    // The footprint now runs from x = 1.4 to 3.6, so the first point at x = 0 is in the light
    // again.
    shelf.GetTransform().SetPosition({2.5f, 1.5f, 2.0f});
    const Image moved = Frame();
    EXPECT_NEAR(at(moved, under).R, at(blobsOnly, under).R, 3) << "the old shadow is gone";
    // This lies 0.25 inside the near edge of the new footprint, like the first point. In the
    // reference frame it was unshadowed table, so that frame still serves for comparison.
    const Vec3 underMoved = MainCamera->WorldToScreenPoint({2.5f, 0.0f, 1.15f});
    EXPECT_LT(at(moved, underMoved).R, at(blobsOnly, underMoved).R - 40) << "the shadow followed the shelf";
}

TEST_F(OffscreenRender, MultisamplingSoftensEdgesAndAScaledSceneLeavesTheOverlaySharp) {
    MainCamera->SetClearColor({0, 0, 1, 1});
    auto& box = AddMesh("Box", MeshKind::Box, {0, 0, 5}, {1, 0, 0, 1}, {2, 2, 2});
    // Unlit, every face is the same full red, so a middling red value can come from an edge and
    // not from shading.
    box.Material().SetUnlit(true);
    // Turned by 20 degrees, the edges cut across pixels instead of running along them, which gives
    // the samples something to blend.
    box.GetTransform().SetEulerAngles({0, 0, 20});
    // Pixels that are neither the box's red nor the background's blue: its edges' blend.
    auto blended = [](const Image& image) {
        int count = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const Rgb c = PixelAt(image, x, y);
                count += c.R > 40 && c.R < 215 ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_EQ(blended(Frame()), 0) << "one sample a pixel: hard edges";
    auto& settings = CameraObject->AddComponent<RenderSettings>();
    settings.SetMsaaSamples(4);
    EXPECT_GT(blended(Frame()), 20) << "four samples a pixel: blended edges";

    // Samples go off again, so that any blending below would come from the stretch alone.
    settings.SetMsaaSamples(0);
    // A budget of 3600 pixels gives a scene of 45 by 80, half the surface each way.
    settings.SetMaxScenePixels(Width * Height / 4);
    GetRenderer().AddOverlayPass([](OverlayList& list) {
        OverlayQuad q;
        // The box starts at column 31 and covers the 20 lowest rows, as overlay y counts from the
        // bottom. The odd column matters: in a scene pixel two wide, columns 30 and 31 would share
        // one colour.
        q.Box = {31.0f, 0.0f, 20.0f, 20.0f};
        q.Tint = {0, 1, 0, 1};
        list.Add(q);
    });
    const Image image = Frame();
    EXPECT_EQ(GetRenderer().LastFrame().SceneWidth, Width / 2);
    ASSERT_EQ(image.Width, Width);
    EXPECT_TRUE(IsRed(Centre(image))) << "the half-size scene is stretched over the whole screen";
    EXPECT_EQ(blended(image), 0) << "a stretch by two repeats each scene pixel, edges stay hard";
    int unevenBlocks = 0;
    // The loop stops at row 140, where the quad begins, because the overlay is not made of two by
    // two blocks.
    for (int y = 0; y + 1 < Height - 20; y += 2) {  // above the overlay's quad
        for (int x = 0; x + 1 < Width; x += 2) {
            const Rgb c = PixelAt(image, x, y);
            for (const Rgb o :
                 {PixelAt(image, x + 1, y), PixelAt(image, x, y + 1), PixelAt(image, x + 1, y + 1)}) {
                unevenBlocks += o.R != c.R || o.G != c.G || o.B != c.B ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(unevenBlocks, 0) << "every two by two block is one scene pixel";
    // Five rows above the bottom, inside the quad's 20.
    const int bottom = Height - 1 - 5;
    EXPECT_EQ(PixelAt(image, 31, bottom).G, 255) << "the overlay's edge falls on its own pixel";
    EXPECT_EQ(PixelAt(image, 30, bottom).G, 0);

    // A scene of 60 by 107 is two thirds of 90 by 160. Each scene pixel then covers one and a half
    // screen pixels, which plain repeating cannot do evenly.
    settings.SetMaxScenePixels(60 * 107);
    const Image thirds = Frame();
    EXPECT_EQ(GetRenderer().LastFrame().SceneWidth, 60);
    EXPECT_GT(blended(thirds), 20) << "a stretch by one and a half is filtered";
    EXPECT_EQ(PixelAt(thirds, 31, bottom).G, 255);
    EXPECT_EQ(PixelAt(thirds, 30, bottom).G, 0);
}

TEST_F(OffscreenRender, TheEdgeFilterSmoothsEdgesLeavesFlatColourAloneAndStandsInForSamplesInSoftware) {
    MainCamera->SetClearColor({0, 0, 1, 1});
    auto& box = AddMesh("Box", MeshKind::Box, {0, 0, 5}, {1, 0, 0, 1}, {2, 2, 2});
    box.Material().SetUnlit(true);
    box.GetTransform().SetEulerAngles({0, 0, 20});
    // Pixels between the box's red and the background's blue.
    auto blended = [](const Image& image) {
        int count = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const Rgb c = PixelAt(image, x, y);
                count += c.R > 40 && c.R < 215 ? 1 : 0;
            }
        }
        return count;
    };
    auto& settings = CameraObject->AddComponent<RenderSettings>();
    // The cast is unchecked and holds as long as the fixture's renderer runs on a GlBackend.
    auto& backend = static_cast<GlBackend&>(GetRenderer().Backend());
    struct Case {
        int Samples;
        int MaxScenePixels;
    };
    // In turn: the plain scene, four samples a pixel, and a scene at half size. Both settings are
    // written in every round, so nothing carries over from the one before.
    for (const Case& c : {Case{0, 0}, Case{4, 0}, Case{0, Width * Height / 4}}) {
        SCOPED_TRACE(c.Samples);
        SCOPED_TRACE(c.MaxScenePixels);
        settings.SetEdgeFilter(false);
        settings.SetMsaaSamples(c.Samples);
        settings.SetMaxScenePixels(c.MaxScenePixels);
        const Image plain = Frame();
        settings.SetEdgeFilter(true);
        const Image filtered = Frame();
        EXPECT_TRUE(backend.LastEdgeFilter());
        // Here samples and filter work together, so the checks on the filter standing in for the
        // samples do not apply.
        if (c.Samples > 1 && !backend.IsSoftware()) {
            EXPECT_EQ(backend.LastSamples(), c.Samples) << "a GPU keeps the samples";
            continue;
        }
        EXPECT_EQ(backend.LastSamples(), 0) << "the filter stands in for the samples";
        // A hard 20-degree edge climbs one pixel every three or so: the filter ramps each step.
        if (c.Samples == 0 && c.MaxScenePixels == 0) {
            EXPECT_EQ(blended(plain), 0) << "one sample a pixel, no filter: hard edges";
        }
        EXPECT_GT(blended(filtered), 20) << "the steps of the edges are blended";
        // Inside the box and out in the background there is nothing to smooth.
        const Rgb inside = Centre(filtered);
        // Exact values, because the filter must leave a pixel untouched when its neighbours have
        // the same colour.
        EXPECT_EQ(inside.R, 255);
        EXPECT_EQ(inside.G, 0);
        EXPECT_EQ(inside.B, 0);
        const Rgb corner = PixelAt(filtered, 0, 0);
        EXPECT_EQ(corner.R, 0);
        EXPECT_EQ(corner.B, 255);
    }
}

TEST_F(OffscreenRender, AnUnchangedSceneIsDrawnOnceAndAnyChangeDrawsItAgain) {
    MainCamera->SetClearColor({0, 0, 1, 1});
    auto& sun = World().CreateObject("Sun").AddComponent<DirectionalLight>();
    sun.GetTransform().SetEulerAngles({50, 30, 0});
    // The box stays lit, unlike in the edge tests, because the sun's turn must show in its pixels.
    auto& box = AddMesh("Box", MeshKind::Box, {0, 0, 5}, {1, 0, 0, 1}, {2, 2, 2});
    box.GetTransform().SetEulerAngles({10, 20, 0});
    auto& settings = CameraObject->AddComponent<RenderSettings>();
    settings.SetEdgeFilter(true);  // the scene goes through a target of its own
    auto& backend = static_cast<GlBackend&>(GetRenderer().Backend());
    // Byte for byte: a kept scene must be identical, not merely close.
    auto same = [](const Image& a, const Image& b) { return a.Pixels == b.Pixels; };

    const Image first = Frame();
    // The first frame has no earlier one to reuse.
    EXPECT_FALSE(backend.LastSceneKept());
    const Image second = Frame();
    EXPECT_TRUE(backend.LastSceneKept()) << "nothing changed";
    EXPECT_TRUE(same(first, second));

    struct Change {
        const char* What;
        std::function<void()> Apply;
    };
    // The changes add up, each applied on top of those before it, so their order decides what
    // every later step looks like.
    const Change changes[] = {
        {"the box moves",
         [&] {
             box.GetTransform().SetPosition({0.3f, 0, 5});
         }},
        {"its material changes colour in place",
         [&] {
             box.Material().SetColor({0, 1, 0, 1});
         }},
        {"the background changes",
         [&] {
             MainCamera->SetClearColor({1, 1, 0, 1});
         }},
        {"the sun turns",
         [&] {
             sun.GetTransform().SetEulerAngles({20, -40, 0});
         }},
        {"the camera moves",
         [&] {
             MainCamera->GetTransform().SetPosition({0, 0.4f, 0});
         }},
        {"a second mesh appears",
         [&] {
             AddMesh("Ball", MeshKind::Sphere, {-1.5f, 0, 6}, {1, 1, 1, 1});
         }},
    };
    Image before = second;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.What);
        // Each change is followed by two frames: the first must draw it, and the second, with
        // nothing new, must reuse that picture.
        change.Apply();
        const Image changed = Frame();
        EXPECT_FALSE(backend.LastSceneKept());
        EXPECT_FALSE(same(changed, before)) << "the change shows";
        const Image again = Frame();
        EXPECT_TRUE(backend.LastSceneKept()) << "and is kept once it rests";
        EXPECT_TRUE(same(again, changed));
        // The next change is compared with the state just before it and not with the first frame.
        before = changed;
    }

    settings.SetMaxScenePixels(Width * Height / 4);
    Frame();
    EXPECT_FALSE(backend.LastSceneKept()) << "a target of another size holds nothing yet";
    // With neither filter nor scaling, the scene no longer has a target of its own from which it
    // could be reused.
    settings.SetMaxScenePixels(0);
    settings.SetEdgeFilter(false);
    Frame();
    // The first of these frames would be drawn anyway because the settings changed. The second
    // changes nothing, so it is the one that proves the point.
    Frame();
    EXPECT_FALSE(backend.LastSceneKept()) << "a scene drawn straight onto the screen is drawn every frame";
}

// A held scene is drawn on the hold's first frame, under an opaque overlay too, and shown as it was,
// whatever moves, until the hold ends; a new hold, or a camera that moves, draws afresh.
TEST_F(OffscreenRender, AHeldSceneShowsTheHoldsFirstFrameUntilTheHoldEnds) {
    MainCamera->SetClearColor({0, 0, 1, 1});
    auto& box = AddMesh("Box", MeshKind::Box, {0, 0, 5}, {1, 0, 0, 1}, {2, 2, 2});
    // The filter gives the scene a target of its own, where it can outlast the frame.
    CameraObject->AddComponent<RenderSettings>().SetEdgeFilter(true);
    auto& backend = static_cast<GlBackend&>(GetRenderer().Backend());
    // The pass reads this flag by reference in every frame, so the cover can come and go without
    // adding or removing the pass.
    bool covered = false;
    GetRenderer().AddOverlayPass([&](OverlayList& list) {
        if (covered) {
            OverlayQuad curtain;
            curtain.Box = {0, 0, static_cast<float>(list.Width()), static_cast<float>(list.Height())};
            curtain.Tint = {0, 0, 0, 1};
            list.Add(curtain);
        }
    });
    auto move = [&](float x) { box.GetTransform().SetPosition({x, 0, 5}); };

    const Image resting = Frame();
    GetRenderer().HoldScene();
    // Moved after HoldScene but before a frame: the held picture is the one drawn next, with the
    // box at 0.5, and not the one last shown.
    move(0.5f);
    const Image first = Frame();
    EXPECT_FALSE(backend.LastSceneKept()) << "a hold begins with the scene as it is";
    EXPECT_NE(first.Pixels, resting.Pixels);
    move(-0.5f);
    const Image held = Frame();
    EXPECT_TRUE(backend.LastSceneKept()) << "then shows that one";
    EXPECT_EQ(held.Pixels, first.Pixels);
    covered = true;
    Frame();
    covered = false;
    EXPECT_EQ(Frame().Pixels, first.Pixels) << "a covered frame in the middle changes nothing";

    // Begun under the cover: the scene is drawn there, and uncovering it draws none.
    covered = true;
    // No release comes first: calling HoldScene during a hold starts a new one.
    GetRenderer().HoldScene();
    Frame();
    EXPECT_FALSE(backend.LastSceneKept()) << "a new hold draws afresh, under the cover";
    // The covered frame drew the box at -0.5. Moving it to 0 must not show, so the uncovered
    // picture differs both from the first, at 0.5, and from the resting one, at 0.
    move(0.0f);
    covered = false;
    const Image uncovered = Frame();
    EXPECT_TRUE(backend.LastSceneKept());
    EXPECT_NE(uncovered.Pixels, first.Pixels) << "the box where it was under the cover";
    EXPECT_NE(uncovered.Pixels, resting.Pixels);

    MainCamera->GetTransform().SetPosition({0, 0.4f, 0});
    const Image moved = Frame();
    EXPECT_FALSE(backend.LastSceneKept()) << "a camera that moves is followed";
    EXPECT_NE(moved.Pixels, uncovered.Pixels);
    Frame();
    EXPECT_TRUE(backend.LastSceneKept()) << "and held again where it stopped";
    // The camera goes back with no frame in between. With the box at 0 as well, the released scene
    // can match the resting picture byte for byte.
    MainCamera->GetTransform().SetPosition({0, 0, 0});

    GetRenderer().ReleaseScene();
    const Image released = Frame();
    EXPECT_FALSE(backend.LastSceneKept()) << "the first frame after the hold draws what moved in it";
    EXPECT_EQ(released.Pixels, resting.Pixels);
    Frame();
    EXPECT_TRUE(backend.LastSceneKept()) << "and an unchanged scene is kept as before";
}

}  // namespace
