#pragma once
// What a frame's 3D scene is drawn from, laid out as plain words so that two frames compare
// bitwise: the clear colour, the camera, the light and the sun, then every mesh (its shape, level
// of detail, placement, material and texture), blob shadow and scene triangle in list order. Two
// frames with equal keys draw the same scene pixels into a target of one size and sampling, so a
// scene at rest (a level under the fading curtain, a player thinking) is drawn once and reused.
// The words are compared bit for bit, so a NaN never reads as "unchanged".

#include "engine/render/RenderFrame.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace Engine::Internal {

class GlSceneKey {
public:
    // The texture a material is drawn with, as the backend names it (an id that stays the same
    // texture while the backend lives).
    using TextureOf = std::function<std::uint32_t(const Material&)>;

    // Lays out the key of frame's 3D lists.
    void Build(const RenderFrame& frame, const TextureOf& textureOf);
    // Whether the last Build matches what Keep saved last; then Keep need not be called.
    bool Matches() const;
    // Saves the last Build as what the scene target holds.
    void Keep();
    // Forgets what was kept: the target was remade or drawn over.
    void Forget() { _kept.clear(); }

private:
    void Add(float value) {
        std::uint32_t word = 0;
        std::memcpy(&word, &value, sizeof(word));
        _words.push_back(word);
    }
    void Add(const float* values, std::size_t count);
    void Add(const Color& c) {
        Add(c.R);
        Add(c.G);
        Add(c.B);
        Add(c.A);
    }
    void AddMesh(const MeshDraw& mesh, const TextureOf& textureOf);

    std::vector<std::uint32_t> _words;
    std::vector<std::uint32_t> _kept;
};

}  // namespace Engine::Internal
