#pragma once
// Small builders for UI tests: a canvas on a screen of a given size, elements on it, and touches
// scripted frame by frame.

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiRect.h"

#include <string>
#include <vector>

namespace UiTest {

Engine::Canvas& MakeCanvas(Engine::World& world, int width, int height, float match = 0.0f);

// A child element with anchors both at anchor, the given size and anchored position.
Engine::UiRect& MakeElement(Engine::SceneObject& parent, std::string name, Engine::Vec2 size,
                            Engine::Vec2 position = {0, 0}, Engine::Vec2 anchor = {0.5f, 0.5f});

class ScriptedTouches final : public Engine::IPointerSource {
public:
    std::vector<Engine::PointerTouch> Frame;
    std::vector<Engine::PointerTouch> Touches() const override { return Frame; }
};

}  // namespace UiTest
