#pragma once
// UiRenderer: hands the world's canvases to the renderer, over the 3D view. A world module with one
// overlay pass; the window and offscreen hosts install it with the renderer, headless runs have
// neither (the draw list is still built and tested without a GPU).
//
// Every frame it turns BuildUiDrawList(world) into the renderer's overlay quads, in list order:
// solid and textured quads with rounded corners (smooth at any size), and glyphs from each font's
// signed-distance atlas (an edge at 0.5, softened over one pixel whatever the scale). Colours are
// straight (not premultiplied) alpha, already multiplied by the groups' opacity. Image textures are
// named as a material names them, so a UiImage can show a PNG under the content directory or a
// procedural texture.

#include <cstdint>

namespace Engine {

class OverlayList;
class Renderer;
class World;

class UiRenderer {
public:
    // Adds the UI renderer to the world, drawing through renderer.
    static UiRenderer& Install(World& world, Renderer& renderer);

    UiRenderer(World& world, Renderer& renderer);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Quads handed over in the last frame.
    int LastQuadCount() const { return _lastQuads; }

private:
    void Submit(OverlayList& list);

    World& _world;
    Renderer& _renderer;
    std::uint64_t _pass = 0;
    int _lastQuads = 0;
};

}  // namespace Engine
