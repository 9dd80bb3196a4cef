#pragma once
// Renderer: draws the world through its main camera with OpenGL ES 3.0. A world module that the
// window and offscreen hosts install once their GL context is current; headless runs have none.
//
// Each frame, in FramePhase::Render, it clears to the main camera's clear colour and draws every
// enabled MeshRenderer of an active object: opaque meshes first (grouped by texture, then mesh,
// otherwise in scene order), then soft blob shadows on the shadow plane, then transparent meshes
// from back to front. Lighting: the first enabled DirectionalLight (or a soft default), ambient,
// and wrapped diffuse so the dark side never goes black. Scene passes (particles) run between the
// shadows and the transparent meshes; the overlay passes (the UI) run last, in the order they
// were added.
//
// Scene passes get the camera (SceneView) and this GL state: viewport = whole framebuffer, depth
// test on (LEQUAL) against the opaque scene, depth writes off, face culling off, blending on with
// (SRC_ALPHA, ONE_MINUS_SRC_ALPHA), texture unit 0 active, no program, vertex array or texture
// bound. They may change it; the renderer restores what the transparent meshes need.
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

// The camera a scene pass draws through.
struct SceneView {
    Mat4 ViewProjection{1.0f};
    Vec3 CameraPosition{0.0f};
    Vec3 CameraRight{1.0f, 0.0f, 0.0f};  // world axes of the view, for camera-facing quads
    Vec3 CameraUp{0.0f, 1.0f, 0.0f};
    int Width = 0;
    int Height = 0;
};

struct RenderStats {
    int DrawCalls = 0;  // meshes drawn (shadows and overlays not counted)
    int Culled = 0;     // meshes outside the view, skipped
    int ShadowsDrawn = 0;
};

class Renderer {
public:
    using OverlayPass = std::function<void(int width, int height)>;
    using OverlayId = std::uint64_t;
    using ScenePass = std::function<void(const SceneView& view)>;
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

    // Drawn every frame that has a camera, after the opaque meshes and their shadows, depth-tested
    // against them, until removed. Shares its ids with the overlay passes.
    OverlayId AddScenePass(ScenePass pass);
    void RemoveScenePass(OverlayId id);

    // The GL texture for a material texture name (procedural, or a file through the texture
    // resolver), made on first use and kept; white when it cannot be loaded (logged once). Needs
    // the context current. For passes that draw their own textured quads (the UI).
    unsigned TextureId(const std::string& name);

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
