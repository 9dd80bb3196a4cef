/*
 * Flattens a frame into 32-bit words and compares them with a saved set. Build fills _words,
 * Matches compares them with _kept, and Keep copies them there once the scene has been drawn. Both
 * later calls work on the last Build, so it must come first.
 */
#include "engine/render/gl/internal/GlSceneKey.h"

#include "engine/render/Material.h"

#include <cstring>

namespace Engine::Internal {

void GlSceneKey::Add(const float* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        Add(values[i]);
    }
}

// The material pointer is dereferenced, so it must be set. Floats go in as their bit patterns, and
// the matrix is read as 16 consecutive floats from its first element.
void GlSceneKey::AddMesh(const MeshDraw& mesh, const TextureOf& textureOf) {
    _words.push_back(static_cast<std::uint32_t>(mesh.Kind));
    _words.push_back(static_cast<std::uint32_t>(mesh.Detail));
    _words.push_back(mesh.CastShadow ? 1u : 0u);
    Add(mesh.Param);
    Add(&mesh.Model[0][0], 16);
    const Material& m = *mesh.Material;
    Add(m.Color());
    const Vec2 offset = m.TextureOffset();
    const Vec2 scale = m.TextureScale();
    Add(&offset[0], 2);
    Add(&scale[0], 2);
    _words.push_back(m.Unlit() ? 1u : 0u);
    // The callback runs for each opaque and transparent mesh on every Build, even if the frame
    // turns out unchanged.
    _words.push_back(textureOf(m));
}

void GlSceneKey::Build(const RenderFrame& frame, const TextureOf& textureOf) {
    // Clearing keeps the capacity, so a frame of similar size needs no new allocation.
    _words.clear();
    Add(frame.Clear);
    _words.push_back(frame.HasCamera ? 1u : 0u);
    Add(&frame.ViewProjection[0][0], 16);
    Add(&frame.Light.ToLight[0], 3);
    Add(&frame.Light.Color[0], 3);
    Add(&frame.Light.Ambient[0], 3);
    _words.push_back(static_cast<std::uint32_t>(frame.Sun.MapSize));
    Add(&frame.Sun.ViewProjection[0][0], 16);
    Add(frame.Sun.Strength);
    // Each list's length first, so a mesh that moves from one list to the next changes the key.
    _words.push_back(static_cast<std::uint32_t>(frame.Opaque.size()));
    for (const MeshDraw& mesh : frame.Opaque) {
        AddMesh(mesh, textureOf);
    }
    _words.push_back(static_cast<std::uint32_t>(frame.Shadows.size()));
    for (const ShadowDraw& shadow : frame.Shadows) {
        Add(&shadow.Model[0][0], 16);
        Add(shadow.Opacity);
    }
    _words.push_back(static_cast<std::uint32_t>(frame.SceneTriangles.size()));
    for (const SceneVertex& v : frame.SceneTriangles) {
        Add(&v.Position[0], 3);
        Add(v.Tint);
        Add(&v.Corner[0], 3);
    }
    _words.push_back(static_cast<std::uint32_t>(frame.Transparent.size()));
    for (const MeshDraw& mesh : frame.Transparent) {
        AddMesh(mesh, textureOf);
    }
}

// An empty _kept means nothing was saved, as Build itself never leaves _words empty. The sizes
// must agree before memcmp, which would otherwise read past the shorter vector. 0.0 and -0.0 count
// as different, which costs only a redraw.
bool GlSceneKey::Matches() const {
    return !_kept.empty() && _kept.size() == _words.size() &&
           std::memcmp(_kept.data(), _words.data(), _words.size() * sizeof(std::uint32_t)) == 0;
}

void GlSceneKey::Keep() {
    _kept = _words;
}

}  // namespace Engine::Internal
