#pragma once
// UiRenderer: draws the world's canvases over the 3D view. A world module that hooks one overlay
// pass into the Renderer; the window and offscreen hosts install it with the renderer, headless
// runs have neither (the draw list is still built and tested without a GPU).
//
// Every frame it turns BuildUiDrawList(world) into vertices in screen pixels and draws them in
// list order with its own small shader: solid and textured quads with rounded corners (a signed
// distance to the rounded box, worked out per pixel, so corners stay smooth at any size), and
// glyphs from each font's signed-distance atlas (an edge at 0.5, softened over one pixel whatever
// the scale). Colours are straight (not premultiplied) alpha, already multiplied by the groups'
// opacity. Image textures come from the renderer's own texture path, so a UiImage can name a
// PNG under the content directory or a procedural texture, as a material can.

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>

namespace Engine {

class Renderer;
class World;

namespace Internal {
struct UiRendererState;
}

class UiRenderer {
public:
    // Adds the UI renderer to the world, drawing through renderer (needs its GL context current).
    // Throws std::runtime_error when the driver refuses the shader.
    static UiRenderer& Install(World& world, Renderer& renderer);

    UiRenderer(World& world, Renderer& renderer);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Quads and draw calls of the last frame drawn.
    int LastQuadCount() const { return _lastQuads; }
    int LastDrawCalls() const { return _lastDrawCalls; }

private:
    void Draw(int width, int height);

    World& _world;
    Renderer& _renderer;
    std::unique_ptr<Internal::UiRendererState> _state;
    std::uint64_t _pass = 0;
    int _lastQuads = 0;
    int _lastDrawCalls = 0;
};

}  // namespace Engine
