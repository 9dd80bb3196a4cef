#pragma once
// ParticleRenderer: draws every playing ParticleEffect of the world as camera-facing quads. A
// world module that hooks a scene pass into the Renderer, so the quads are depth-tested against
// the opaque scene (a roll in front hides the confetti behind it) without writing depth
// themselves; the window and offscreen hosts install it with the renderer.
//
// Scraps are drawn in their own colour, unlit and two-sided: confetti reads as bright paper under
// any light, and a quad spinning past edge-on never turns its back to the camera.

#include <cstdint>
#include <memory>

namespace Engine {

class Renderer;
class World;
struct SceneView;

namespace Internal {
struct ParticleRendererState;
}

class ParticleRenderer {
public:
    // Adds the particle renderer to the world, drawing through renderer (needs its GL context
    // current). Throws std::runtime_error when the driver refuses the shader.
    static ParticleRenderer& Install(World& world, Renderer& renderer);

    ParticleRenderer(World& world, Renderer& renderer);
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    // Quads drawn in the last frame.
    int LastQuadCount() const { return _lastQuads; }

private:
    void Draw(const SceneView& view);

    World& _world;
    Renderer& _renderer;
    std::unique_ptr<Internal::ParticleRendererState> _state;
    std::uint64_t _pass = 0;
    int _lastQuads = 0;
};

}  // namespace Engine
