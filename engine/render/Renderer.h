#pragma once
// Renderer: draws the world through its main camera with OpenGL ES 3.0. A world module that the
// window and offscreen hosts install once their GL context is current; headless runs have none.
//
// Each frame, in FramePhase::Render, it clears to the main camera's clear colour and draws every
// enabled MeshRenderer of an active object: opaque meshes first (grouped by texture, then mesh,
// otherwise in scene order), then soft blob shadows on the shadow plane, then transparent meshes
// from back to front. Lighting: the first enabled DirectionalLight (or a soft default), ambient,
// and wrapped diffuse so the dark side never goes black. Then the overlay passes run in the order
// they were added.
//
// Overlay passes get the framebuffer size in pixels and this GL state, which they may change
// freely (the renderer sets what it needs each frame): viewport = whole framebuffer, depth test
// and depth writes off, face culling off, blending on with (SRC_ALPHA, ONE_MINUS_SRC_ALPHA), no
// program, vertex array or texture bound.

#include "engine/core/Math.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class World;

namespace Internal {
struct RendererState;
}

struct RenderStats {
    int DrawCalls = 0;  // meshes drawn (shadows and overlays not counted)
    int Culled = 0;     // meshes outside the view, skipped
    int ShadowsDrawn = 0;
};

class Renderer {
public:
    using OverlayPass = std::function<void(int width, int height)>;
    using OverlayId = std::uint64_t;
    // Turns a material's texture name into a file; the default looks under the content directory.
    using TextureResolver = std::function<std::filesystem::path(std::string_view name)>;

    // Adds the renderer to the world and hooks it into FramePhase::Render. Needs a current
    // OpenGL ES 3.0 context on this thread, which must outlive the world's modules. Throws
    // std::runtime_error naming what the driver refused (a shader, a missing feature).
    static Renderer& Install(World& world);

    explicit Renderer(World& world);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws one frame into the bound framebuffer. Called by the Render phase with the world's
    // Screen size; call it yourself to draw outside the frame loop (benchmarks, tools).
    void Render(int width, int height);

    // An overlay drawn after the 3D scene, every frame, until removed.
    OverlayId AddOverlayPass(OverlayPass pass);
    void RemoveOverlayPass(OverlayId id);

    // ASCII text for debug overlays, pixels from the lower-left corner; scale 1 is about 7
    // pixels per character high. Only valid inside an overlay pass.
    void DrawDebugText(std::string_view text, Vec2 position, float scale, Color color);

    // Shadows fall on the horizontal plane at this height (the table top). Meshes whose bottom
    // lies below it cast none.
    float ShadowPlaneHeight() const { return _shadowPlaneHeight; }
    void SetShadowPlaneHeight(float height) { _shadowPlaneHeight = height; }
    bool ShadowsEnabled() const { return _shadowsEnabled; }
    void SetShadowsEnabled(bool enabled) { _shadowsEnabled = enabled; }

    void SetTextureResolver(TextureResolver resolver);

    const RenderStats& LastFrameStats() const { return _stats; }

private:
    World& _world;
    std::unique_ptr<Internal::RendererState> _state;
    std::uint64_t _renderCallback = 0;
    float _shadowPlaneHeight = 0.0f;
    bool _shadowsEnabled = true;
    RenderStats _stats;
};

}  // namespace Engine
