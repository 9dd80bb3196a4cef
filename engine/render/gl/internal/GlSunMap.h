#pragma once
// GlSunMap: the depth texture the sun's shadow is drawn into and the lit program compares
// against (a shadow sampler: linear filtering gives each tap a 2 x 2 filtered comparison). It
// always holds a texture, so a frame without a shadow map still samples something valid.

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace Engine::Internal {

class GlSunMap {
public:
    GlSunMap();
    ~GlSunMap();
    GlSunMap(const GlSunMap&) = delete;
    GlSunMap& operator=(const GlSunMap&) = delete;

    // Binds the map's framebuffer at size x size texels (remade when the size changes) and clears it
    // to the far plane: nothing casts until drawn.
    void Begin(int size);
    // Whether the map already holds what `key` describes (the map's size, the sun's view and each
    // caster's mesh and placement, as the caller lays them out). When it does not, the key is
    // kept as the map's new content and the caller must Begin and draw it. A level at rest then
    // draws its shadows once, not every frame.
    bool Holds(const std::vector<float>& key);
    GLuint Texture() const { return _texture; }
    int Size() const { return _size; }
    // The depth texture's storage, 4 bytes a texel.
    std::uint64_t Bytes() const {
        return static_cast<std::uint64_t>(_size) * static_cast<std::uint64_t>(_size) * 4;
    }

private:
    void Allocate(int size);

    GLuint _texture = 0;
    GLuint _framebuffer = 0;
    int _size = 0;
    std::vector<float> _key;
};

}  // namespace Engine::Internal
