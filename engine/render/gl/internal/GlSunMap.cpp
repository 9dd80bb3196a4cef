/*
 * Keeps one depth texture and the framebuffer that draws into it, both made once and reused at
 * every size. The caller asks Holds first; after a false answer it calls Begin and draws the
 * casters. Begin goes back to Allocate only when the size differs from the current one.
 */
#include "engine/render/gl/internal/GlSunMap.h"

#include <cstring>
#include <stdexcept>

namespace Engine::Internal {

GlSunMap::GlSunMap() {
    glGenTextures(1, &_texture);
    glGenFramebuffers(1, &_framebuffer);
    Allocate(1);
}

GlSunMap::~GlSunMap() {
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteTextures(1, &_texture);
}

void GlSunMap::Allocate(int size) {
    _size = size;
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A tap passes when its depth is at most the stored one, so a map cleared to 1.0 leaves
    // everything lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("the driver refuses a depth texture for the shadow map");
    }
    // A 1 x 1 map reads as "nothing casts".
    if (size == 1) {
        // _size is already 1, so Begin only clears and does not call Allocate again.
        Begin(1);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

// An empty key never counts as held.
bool GlSunMap::Holds(const std::vector<float>& key) {
    // Bitwise, so a NaN in a placement never reads as "unchanged" by accident, nor forever changed.
    if (!_key.empty() && key.size() == _key.size() &&
        std::memcmp(key.data(), _key.data(), key.size() * sizeof(float)) == 0) {
        return true;
    }
    _key = key;
    return false;
}

// Leaves the map's framebuffer and viewport set; the caller restores its own afterwards.
void GlSunMap::Begin(int size) {
    if (size != _size) {
        Allocate(size);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _size, _size);
    // glClear obeys the depth mask: with writes off, the old depths would stay.
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace Engine::Internal
