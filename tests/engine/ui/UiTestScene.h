#pragma once
// Small builders for UI tests: a canvas on a screen of a given size, elements on it, and touches
// scripted frame by frame.

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiRect.h"

#include <memory>
#include <string>
#include <vector>

namespace UiTest {

inline Engine::Canvas& MakeCanvas(Engine::World& world, int width, int height, float match = 0.0f) {
    Engine::Screen::Of(world).SetSize(width, height);
    Engine::SceneObject& o = world.CreateObject("Canvas");
    auto& canvas = o.AddComponent<Engine::Canvas>();
    canvas.SetMatchWidthOrHeight(match);
    return canvas;
}

// A child element with anchors both at anchor, the given size and anchored position.
inline Engine::UiRect& MakeElement(Engine::SceneObject& parent, std::string name, Engine::Vec2 size,
                                   Engine::Vec2 position = {0, 0}, Engine::Vec2 anchor = {0.5f, 0.5f}) {
    Engine::SceneObject& o = parent.CreateChild(std::move(name));
    auto& rect = o.AddComponent<Engine::UiRect>();
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

class ScriptedTouches final : public Engine::IPointerSource {
public:
    std::vector<Engine::PointerTouch> Frame;
    std::vector<Engine::PointerTouch> Touches() const override { return Frame; }
};

}  // namespace UiTest
