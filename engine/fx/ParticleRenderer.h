#pragma once
// ParticleRenderer: hands every playing ParticleEffect of the world to the renderer as
// camera-facing quads. A world module with one scene pass, so the quads are depth-tested against
// the opaque scene (an object in front hides the confetti behind it) without writing depth
// themselves; the window and offscreen hosts install it with the renderer.
//
// Scraps are drawn in their own colour, unlit and two-sided: confetti reads as bright paper under
// any light, and a quad spinning past edge-on never turns its back to the camera.

#include "engine/render/RenderFrame.h"

#include <cstdint>
#include <vector>

namespace Engine {

class ParticleEffect;
class Renderer;
class World;
struct SceneView;

class ParticleRenderer {
public:
    // Adds the particle renderer to the world, drawing through renderer.
    static ParticleRenderer& Install(World& world, Renderer& renderer);

    ParticleRenderer(World& world, Renderer& renderer);
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    // Quads handed over in the last frame.
    int LastQuadCount() const { return _lastQuads; }

private:
    void Submit(const SceneView& view, std::vector<SceneVertex>& triangles);

    World& _world;
    Renderer& _renderer;
    std::uint64_t _pass = 0;
    std::vector<const ParticleEffect*> _effects;  // kept from frame to frame
    int _lastQuads = 0;
};

}  // namespace Engine
