// UI elements copied from a template keep their layout and their references to each other.

#include "engine/assets/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiImage.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ui/UiTestScene.h"

#include <gtest/gtest.h>

namespace {

// Builds a detached button object, wraps it in a template and instantiates it under a canvas, then
// checks the copy's screen rectangle and that pressing the copy tints its own image and not the
// template's.
TEST(UiTemplate, ACopiedButtonLandsOnItsAnchorsAndTintsItsOwnImage) {
    Testing::TestWorld tw;
    Engine::RegisterUiComponents(tw->Components());
    Engine::Canvas& canvas = UiTest::MakeCanvas(tw.World(), 540, 960);  // scale 0.5

    auto root = Engine::World::CreateDetached("Badge");
    auto& rect = root->AddComponent<Engine::UiRect>();
    rect.SetAnchors({1, 1}, {1, 1});
    rect.SetSizeDelta({100, 100});
    rect.SetAnchoredPosition({-50, -50});
    auto& image = root->AddComponent<Engine::UiImage>();
    image.SetCornerRadius(12);
    auto& button = root->AddComponent<Engine::Button>();
    button.SetTargetGraphic(&image);
    button.SetPressedColor({0.25f, 0.25f, 0.25f, 1});
    std::vector<std::unique_ptr<Engine::SceneObject>> roots;
    // Moving the pointer hands over ownership without relocating the object, so the image
    // reference taken above can still be read at the end.
    roots.push_back(std::move(root));
    const Engine::Template tpl("Badge.prefab", std::move(roots));

    Engine::SceneObject& copy = tpl.Instantiate(tw.World(), &canvas.GetTransform());
    const Engine::Rect screen = copy.GetComponent<Engine::UiRect>()->ScreenRect();
    // At scale 0.5 the size 100 becomes 50 and the offset -50 becomes -25, so the centre is 540 -
    // 25 = 515 and the left edge 515 - 25 = 490; likewise 960 - 25 - 25 = 910.
    EXPECT_NEAR(screen.X, 490, 1e-3f);
    EXPECT_NEAR(screen.Y, 910, 1e-3f);
    EXPECT_NEAR(screen.Width, 50, 1e-3f);
    auto* copiedButton = copy.GetComponent<Engine::Button>();
    auto* copiedImage = copy.GetComponent<Engine::UiImage>();
    EXPECT_EQ(copiedButton->TargetGraphic(), copiedImage) << "the reference follows the copy";
    EXPECT_FLOAT_EQ(copiedImage->CornerRadius(), 12);
    copiedButton->OnPointerDown({});
    // No frame is stepped after the press, so the tint has to show at once.
    EXPECT_FLOAT_EQ(copiedImage->DrawnColor().R, 0.25f);
    EXPECT_FLOAT_EQ(image.DrawnColor().R, 1.0f);
}

}  // namespace
