#pragma once
// GlBackend: draws RenderFrames with OpenGL ES 3.0 (what the window and offscreen hosts use, and
// Mesa's llvmpipe where there is no GPU). Every GL call of the engine is in this folder.
//
// Opaque meshes are drawn grouped by texture, then mesh: on the software rasteriser a texture
// switch costs more than the overdraw a near-to-far order would save (measured with bench_render);
// the grouping is stable, so equal keys keep scene order and the picture is the same every run.
// There the list is also flushed in parts, so that the rasteriser's threads start on it while the
// rest is submitted.
// Overlay quads are drawn in list order; each run of quads of one texture is one draw call.

#include "engine/render/IRenderBackend.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

namespace Internal {
struct GlBackendState;
struct ScenePrograms;
}  // namespace Internal

class GlBackend final : public IRenderBackend {
public:
    // Compiles the overlay's program, all that a frame of screen-space quads (the loading curtain)
    // needs. Needs a current OpenGL ES 3.0 context on this thread, which must outlive the backend.
    // Throws std::runtime_error naming what the driver refused.
    GlBackend();
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    // Compiles the programs of the 3D lists (lit meshes, blob shadows, the sun's map, scene
    // triangles, the edge filter) unless they are compiled already, then releases the driver's
    // shader compiler (glReleaseShaderCompiler): nothing more is compiled. Throws std::runtime_error
    // naming what the driver refused, on this call and every later one. A frame that needs them
    // compiles them itself; a host calls this as it opens, so that a refusal is reported rather
    // than leaving the 3D lists undrawn.
    void PrepareScenePrograms();
    // Draws a frame with one of everything the 3D lists draw (Internal::MakeWarmUpFrame) at the
    // screen's width x height, so that a driver that builds its pipelines at their first draw (a
    // software rasteriser: some 30 ms with its shader cache, 100 ms without) does that now, before
    // the first frame, and not on a frame of the curtain's or the one the first level shows. The
    // next frame draws over all of it. A host calls this after PrepareScenePrograms; nothing
    // happens when the programs were refused.
    void WarmUpScenePipelines(int width, int height);

    void Draw(const RenderFrame& frame, TextureLoader& textures) override;
    Image ReadPixels(int width, int height) override;
    std::string Description() const override;

    // Waits until GL has drawn everything asked of it (benchmarks time whole frames with it).
    void Finish();
    // How the last frame's scene was smoothed: the samples a pixel it was drawn with (0: one) and
    // whether it went through the edge filter.
    int LastSamples() const { return _lastSamples; }
    bool LastEdgeFilter() const { return _lastEdgeFilter; }
    // Whether the last frame reused the scene its target already held instead of drawing it: the
    // same 3D lists as the frame that drew it, into a target of the same size and samples, or a
    // held scene (RenderFrame::HoldScene) after the hold's first frame.
    bool LastSceneKept() const { return _lastSceneKept; }
    // On by default; off, every frame draws its scene (a benchmark of drawing one).
    void SetKeepsSceneAtRest(bool keeps) { _keepsSceneAtRest = keeps; }
    // Draw calls the last frame's overlay took.
    int LastOverlayDrawCalls() const { return _lastOverlayDrawCalls; }
    // What the textures, the shadow map and the scene's render targets made so far hold. A
    // software renderer (IsSoftware) keeps it on the process's own heap; a GPU in its memory.
    std::uint64_t StorageBytes() const;
    // Whether the driver draws on the CPU (Mesa's llvmpipe or softpipe), from GL_RENDERER.
    bool IsSoftware() const;

private:
    // The 3D lists' programs, compiled on first use; nullptr once the driver has refused them
    // (the lists are then left out of the frame).
    const Internal::ScenePrograms* ScenePrograms();
    void DrawSunMap(const RenderFrame& frame);
    void DrawMeshes(const RenderFrame& frame, bool transparent, TextureLoader& textures);
    void DrawShadows(const RenderFrame& frame);
    void DrawSceneTriangles(const RenderFrame& frame);
    void DrawEdgeFilter(const RenderFrame& frame);
    void DrawOverlay(const RenderFrame& frame, TextureLoader& textures);

    std::unique_ptr<Internal::GlBackendState> _state;
    int _lastOverlayDrawCalls = 0;
    int _lastSamples = 0;
    bool _lastEdgeFilter = false;
    bool _lastSceneKept = false;
    bool _keepsSceneAtRest = true;
    // The hold whose scene the target holds, with the target's size and samples; Hold 0 otherwise.
    struct HeldScene {
        std::uint64_t Hold = 0;
        int Width = 0;
        int Height = 0;
        int Samples = -1;
        bool operator==(const HeldScene&) const = default;
    };
    HeldScene _held;
};

}  // namespace Engine
