// An object anchored to a point of a virtual camera's view stays there, whatever the screen.

#include "engine/core/SceneObject.h"
#include "engine/fx/ViewportAnchor.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Screen.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using Engine::Vec2;
using Engine::Vec3;

// The anchored object's world position is projected back to the screen after each resize, and must
// land on the chosen viewport point at the chosen depth.
TEST(ViewportAnchor, SitsUnderItsScreenPointAtItsDepthOnEveryScreen) {
    Testing::TestWorld tw;
    Engine::SceneObject& eye = tw->CreateObject("View");
    eye.GetTransform().SetPosition({1.0f, 12.0f, -9.0f});
    eye.GetTransform().SetRotation(Engine::EulerToQuat({56.0f, 10.0f, 0.0f}));
    eye.AddComponent<Engine::VirtualCamera>().SetFieldOfView(52.0f);
    Engine::SceneObject& holder = eye.CreateChild("Confetti");  // anchors may sit deeper down
    // This offset between the camera and the anchored object would show up in the result if the
    // anchor ignored its parent's transform.
    holder.GetTransform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    Engine::SceneObject& corner = holder.CreateChild("Cannon");
    auto& anchor = corner.AddComponent<Engine::ViewportAnchor>();
    anchor.SetViewport({0.1f, 0.0f});
    // Depth is measured along the view direction, as the z of a screen point is, not as the
    // straight distance to the camera.
    anchor.SetDepth(7.0f);

    struct Case {
        int Width, Height;
    };
    for (const Case c : {Case{540, 960}, Case{540, 1260}, Case{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height));
        Engine::Screen::Of(tw.World()).SetSize(c.Width, c.Height);
        // The step comes after the resize and before the position is read, so the anchor can place
        // itself for the new size.
        tw.Step();
        Engine::CameraView view;
        view.Position = eye.GetTransform().Position();
        view.Rotation = eye.GetTransform().Rotation();
        view.FieldOfView = 52.0f;
        view.Width = static_cast<float>(c.Width);
        view.Height = static_cast<float>(c.Height);
        const Vec3 seen = Engine::CameraMath::WorldToScreenPoint(view, corner.GetTransform().Position());
        // The expected x is 54 pixels on both portrait screens and 192 on the landscape one, each
        // within half a pixel.
        EXPECT_NEAR(seen.x, 0.1f * c.Width, 0.5f);
        EXPECT_NEAR(seen.y, 0.0f, 0.5f);
        EXPECT_NEAR(seen.z, 7.0f, 1e-3f);
    }
}

TEST(ViewportAnchor, WithoutAVirtualCameraAboveItStaysWhereItIs) {
    Testing::TestWorld tw;
    Engine::SceneObject& o = tw->CreateObject("Loose");
    o.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    EXPECT_FALSE(o.AddComponent<Engine::ViewportAnchor>().Place());
    tw.Step();
    // Exact equality, since a position that was not written again has no rounding to allow for.
    EXPECT_EQ(o.GetTransform().Position(), Vec3(1.0f, 2.0f, 3.0f));
}

}  // namespace
