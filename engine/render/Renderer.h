#pragma once
// Renderer: decides what the world looks like through its main camera, every frame, and hands it
// to a backend (IRenderBackend) to draw. A world module that the window and offscreen hosts
// install with the OpenGL ES backend (engine/render/gl); headless runs have none.
//
// Each frame, in FramePhase::Render, it builds one RenderFrame (see RenderFrame.h for the order
// and the state of each list): the clear colour of the main camera; every enabled MeshRenderer of
// an active object inside the view, opaque ones in scene order and transparent ones back to
// front; a soft blob shadow on the shadow plane under each mesh that casts one; the triangles the
// scene passes add (particles); the quads the overlay passes add (the UI, debug text), in the
// order the passes were added. The overlay is built first: while one of its quads covers the whole
// screen opaquely (a loading curtain), the 3D lists stay empty and nothing under it is drawn.
// Lighting: the first enabled DirectionalLight (or a soft default),
// ambient, and wrapped diffuse so the dark side never goes black.
//
// Passes run on the main thread inside Render. They may add or remove passes (their own too);
// a pass removed during a frame does not run in it.

#include "engine/core/Math.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/OverlayList.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/TextureLoader.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class Camera;
class RenderSettings;
class World;
struct CameraView;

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
    bool SceneCovered = false;  // an opaque overlay quad hid the whole screen: no 3D was drawn
};

class Renderer {
public:
    using PassId = std::uint64_t;
    // Adds the overlay of this frame to list.
    using OverlayPass = std::function<void(OverlayList& list)>;
    // Adds this frame's scene triangles (three vertices each) to triangles.
    using ScenePass = std::function<void(const SceneView& view, std::vector<SceneVertex>& triangles)>;
    // Turns a material's texture name into a file; the default looks under the content directory.
    using TextureResolver = TextureLoader::Resolver;

    // Adds the renderer to the world, drawing through backend, and hooks it into
    // FramePhase::Render with the world's Screen size.
    static Renderer& Install(World& world, std::unique_ptr<IRenderBackend> backend);

    Renderer(World& world, std::unique_ptr<IRenderBackend> backend);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds and draws one frame of width x height pixels. Called by the Render phase; call it
    // yourself to draw outside the frame loop (benchmarks, tools).
    void Render(int width, int height);

    // An overlay drawn after the 3D scene, every frame, until removed.
    PassId AddOverlayPass(OverlayPass pass);
    void RemoveOverlayPass(PassId id);
    // Run every frame that has a camera, until removed; its triangles are depth-tested against
    // the opaque meshes. Shares its ids with the overlay passes.
    PassId AddScenePass(ScenePass pass);
    void RemoveScenePass(PassId id);

    // Shadows fall on the horizontal plane at this height (the table top). Meshes whose bottom
    // lies below it cast none.
    float ShadowPlaneHeight() const { return _shadowPlaneHeight; }
    void SetShadowPlaneHeight(float height) { _shadowPlaneHeight = height; }
    bool ShadowsEnabled() const { return _shadowsEnabled; }
    void SetShadowsEnabled(bool enabled) { _shadowsEnabled = enabled; }
    // Begins a hold (ending any other): until ReleaseScene the 3D scene is shown as it was on the
    // hold's first frame, whatever moves in it (RenderFrame::HoldScene). For a fading overlay over
    // most of the screen, under which a still costs a fraction of a drawn scene; the overlay is
    // drawn every frame as ever. A hold begun while the overlay covers the screen draws the scene
    // once under it, so the frames that uncover it draw no scene. A camera that moves during a
    // hold begins it anew: the scene is drawn again from where the camera is.
    void HoldScene() { _hold = ++_lastHold; }
    void ReleaseScene() { _hold = 0; }
    bool SceneHeld() const { return _hold != 0; }

    void SetTextureResolver(TextureResolver resolver) { _textures.SetResolver(std::move(resolver)); }

    IRenderBackend& Backend() { return *_backend; }
    // What was handed to the backend last (valid until the next frame).
    const RenderFrame& LastFrame() const { return _frame; }
    const RenderStats& LastFrameStats() const { return _stats; }

private:
    // The passes of a frame, in order.
    void BeginFrame(int width, int height, const Camera* camera);
    void CollectMeshes(const CameraView& view);
    void SortTransparent();
    void CollectShadowMap();
    void CollectShadows();
    void RunScenePasses(const CameraView& view);
    void RunOverlayPasses();
    void WarnIfNothingCanBeSeen();

    // Runs every pass of passes that is still there when its turn comes.
    template <class Pass, class Call>
    void RunPasses(const std::map<PassId, Pass>& passes, Call call);

    World& _world;
    std::unique_ptr<IRenderBackend> _backend;
    TextureLoader _textures;
    std::map<PassId, OverlayPass> _overlayPasses;
    std::map<PassId, ScenePass> _scenePasses;
    PassId _nextPass = 1;
    std::uint64_t _renderCallback = 0;
    float _shadowPlaneHeight = 0.0f;
    bool _shadowsEnabled = true;
    std::uint64_t _hold = 0;       // the hold in force, 0: none
    std::uint64_t _lastHold = 0;   // the last hold begun
    std::uint64_t _holdDrawn = 0;  // the last hold whose scene was handed to the backend
    Mat4 _holdView{1.0f};          // the camera of the last frame handed to the backend
    bool _warnedNoCamera = false;
    const RenderSettings* _settings = nullptr;  // this frame's, while it is built
    RenderFrame _frame;
    RenderStats _stats;
    std::vector<char> _textScratch;  // where debug text is laid out
};

}  // namespace Engine
