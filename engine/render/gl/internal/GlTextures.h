#pragma once
// GlTextures: the GL textures of texture names and glyph atlases, each made on first use and kept
// for the backend's life. A name that cannot be loaded is drawn white.

#include "engine/render/RenderFrame.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace Engine {
class TextureLoader;
struct Image;
}  // namespace Engine

namespace Engine::Internal {

class GlTextures {
public:
    GlTextures();
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    GLuint White() const { return _white; }
    // Repeating, mipmapped; images are uploaded bottom row first, so v = 0 is their bottom.
    GLuint For(const std::string& name, TextureLoader& loader);
    // Clamped, as stored: row 0 first, so the atlas's own coordinates (v down) apply as they are.
    GLuint For(const AlphaAtlas& atlas);

private:
    static GLuint Upload(const Image& image);

    GLuint _white = 0;
    std::unordered_map<std::string, GLuint> _named;
    struct Atlas {
        GLuint Id = 0;
        std::uint32_t Version = 0;  // of the pixels uploaded
    };
    std::unordered_map<const void*, Atlas> _atlases;
};

}  // namespace Engine::Internal
