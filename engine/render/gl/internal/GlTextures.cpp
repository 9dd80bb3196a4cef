/*
 * Turns texture names and glyph atlases into GL texture ids, uploading on first request and
 * answering from a map after that. Named images pass through Upload, which flips them and builds
 * their mip chain; atlases go up unflipped with a single level, and again when their version
 * changes. The white texture is made first, because it stands in for each name that yields no
 * image.
 */
#include "engine/render/gl/internal/GlTextures.h"

#include "engine/render/Image.h"
#include "engine/render/TextureLoader.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Engine::Internal {

GlTextures::GlTextures() {
    Image white;
    white.Width = 1;
    white.Height = 1;
    white.Pixels = {255, 255, 255, 255};
    _white = Upload(white);
}

GlTextures::~GlTextures() {
    glDeleteTextures(1, &_white);
    for (auto& [name, texture] : _named) {
        // Names that failed to load share the white texture, which is already deleted above.
        if (texture != _white) {
            glDeleteTextures(1, &texture);
        }
    }
    for (auto& [key, atlas] : _atlases) {
        glDeleteTextures(1, &atlas.Id);
    }
}

// The image must not be empty: the mip loop stops only at 1 x 1. The new texture stays bound.
GLuint GlTextures::Upload(const Image& image) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Images come top row first; GL's t = 0 is the bottom row, so upload them flipped. The mip
    // chain is made here (Engine::HalfSize), down to one pixel.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    Image level;
    level.Width = image.Width;
    level.Height = image.Height;
    level.Pixels.resize(image.Pixels.size());
    const std::size_t row = static_cast<std::size_t>(image.Width) * 4;
    // One flip is enough, as the smaller levels are made from the flipped copy. In an image 4
    // high, row 0 goes to row 3.
    for (int y = 0; y < image.Height; ++y) {
        std::copy_n(&image.Pixels[static_cast<std::size_t>(y) * row], row,
                    &level.Pixels[static_cast<std::size_t>(image.Height - 1 - y) * row]);
    }
    // A 128 x 128 image gives eight levels: 128, 64, 32, 16, 8, 4, 2, 1.
    for (GLint mip = 0;; ++mip) {
        glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA8, level.Width, level.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.Pixels.data());
        _bytes += level.Pixels.size();
        if (level.Width == 1 && level.Height == 1) {
            break;
        }
        level = HalfSize(level);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // One mip level at a time: on the software rasteriser it halves the cost of a texture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return id;
}

GLuint GlTextures::For(const std::string& name, TextureLoader& loader) {
    if (name.empty() || name == "white") {
        return _white;
    }
    if (auto it = _named.find(name); it != _named.end()) {
        return it->second;
    }
    Image image;
    // A failed or empty load is stored as white under its name, so the loader is not asked again
    // on later frames.
    const GLuint id = loader.Load(name, image) && !image.Empty() ? Upload(image) : _white;
    _named.emplace(name, id);
    return id;
}

GLuint GlTextures::For(const AlphaAtlas& atlas) {
    if (auto it = _atlases.find(atlas.Key); it != _atlases.end()) {
        // Any difference in version uploads the pixels again. The storage is not remade, so an
        // atlas must keep its width and height for as long as it keeps its key.
        if (it->second.Version != atlas.Version) {
            glBindTexture(GL_TEXTURE_2D, it->second.Id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.Width, atlas.Height, GL_RED, GL_UNSIGNED_BYTE,
                            atlas.Pixels);
            it->second.Version = atlas.Version;
        }
        return it->second.Id;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are one byte a texel: under GL's default alignment of 4, a row 5 wide would be read as
    // 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width, atlas.Height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.Pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // There is only level 0, so the filter must not ask for mips; GL's default one does, and would
    // leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    _atlases.emplace(atlas.Key, Atlas{id, atlas.Version});
    _bytes += static_cast<std::uint64_t>(atlas.Width) * static_cast<std::uint64_t>(atlas.Height);
    return id;
}

}  // namespace Engine::Internal
