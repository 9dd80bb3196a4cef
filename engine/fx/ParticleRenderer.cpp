/*
 * Turns the live particles of a world's effects into triangles whenever the renderer runs the
 * scene pass registered by the constructor. Submit first gathers the enabled effects of all scenes
 * through Collect, then appends each effect's quads to the renderer's vertex list. The gathered
 * pointers are rebuilt on every call, so none outlives its object between frames.
 */
#include "engine/fx/ParticleRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/render/Renderer.h"

#include <cstddef>

namespace Engine {

namespace {

// The quad's corners in the order of ParticleQuad::Corners.
constexpr float CornerX[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
constexpr float CornerY[4] = {-1.0f, -1.0f, 1.0f, 1.0f};

// Returning at an inactive object also skips its whole subtree, so children need no check of their
// ancestors.
void Collect(SceneObject& o, std::vector<const ParticleEffect*>& out) {
    if (!o.ActiveSelf()) {
        return;
    }
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
        Component& c = o.ComponentAt(i);
        if (auto* effect = dynamic_cast<const ParticleEffect*>(&c); effect != nullptr && c.Enabled()) {
            out.push_back(effect);
        }
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        Collect(o.ChildAt(i), out);
    }
}

}  // namespace

ParticleRenderer& ParticleRenderer::Install(World& world, Renderer& renderer) {
    return world.AddModule(std::make_unique<ParticleRenderer>(world, renderer));
}

ParticleRenderer::ParticleRenderer(World& world, Renderer& renderer) : _world(world), _renderer(renderer) {
    // The callback captures this, so the destructor has to remove the pass before the object goes
    // away.
    _pass = renderer.AddScenePass(
        [this](const SceneView& view, std::vector<SceneVertex>& triangles) { Submit(view, triangles); });
}

ParticleRenderer::~ParticleRenderer() {
    _renderer.RemoveScenePass(_pass);
}

void ParticleRenderer::Submit(const SceneView& view, std::vector<SceneVertex>& triangles) {
    _lastQuads = 0;
    _effects.clear();
    for (std::size_t sc = 0; sc < _world.SceneCount(); ++sc) {
        Scene& scene = _world.SceneAt(sc);
        for (std::size_t r = 0; r < scene.RootCount(); ++r) {
            Collect(scene.RootAt(r), _effects);
        }
    }
    for (const ParticleEffect* effect : _effects) {
        // Tests particles rather than IsPlaying, so a stopped effect is drawn until its last
        // particle dies.
        if (effect->ParticleCount() == 0) {
            continue;
        }
        for (const ParticleQuad& q : effect->BuildQuads(view.CameraRight, view.CameraUp)) {
            const float disc = q.Shape == ParticleShape::Disc ? 1.0f : 0.0f;
            // Two triangles share the diagonal from corner 0 to 2: 10 quads append 60 vertices.
            for (int corner : {0, 1, 2, 0, 2, 3}) {
                triangles.push_back(
                    {q.Corners[corner], q.Tint, Vec3(CornerX[corner], CornerY[corner], disc)});
            }
            ++_lastQuads;
        }
    }
}

}  // namespace Engine
