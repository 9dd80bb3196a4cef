/*
 * Builds the canvas and the elements of a UI test as objects with one UI component each, and
 * returns that component for further setup.
 */
#include "tests/support/ui/UiTestScene.h"

namespace UiTest {

Engine::Canvas& MakeCanvas(Engine::World& world, int width, int height, float match) {
    Engine::Screen::Of(world).SetSize(width, height);
    Engine::SceneObject& o = world.CreateObject("Canvas");
    auto& canvas = o.AddComponent<Engine::Canvas>();
    canvas.SetMatchWidthOrHeight(match);
    return canvas;
}

Engine::UiRect& MakeElement(Engine::SceneObject& parent, std::string name, Engine::Vec2 size,
                            Engine::Vec2 position, Engine::Vec2 anchor) {
    Engine::SceneObject& o = parent.CreateChild(std::move(name));
    auto& rect = o.AddComponent<Engine::UiRect>();
    // Both anchors sit on one point, so the parent's size adds nothing and the size delta is the
    // element's whole size.
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

}  // namespace UiTest
