/*
 * Manages the framebuffers a scene passes through on its way to the screen, which is framebuffer 0
 * here. Begin sizes and binds the one to draw into. Afterwards either Present resolves and
 * stretches the result, or Resolve, BeginFiltered, a pass reading Texture() and PresentFiltered
 * run in that order. These steps share the size and sample count that Begin stored, so Begin must
 * come first.
 */
#include "engine/render/gl/internal/GlSceneTarget.h"

#include <algorithm>
#include <stdexcept>

namespace Engine::Internal {

namespace {

// A stretch by a whole number each way repeats every scene pixel as a block: exact, and on the
// software rasteriser a quarter cheaper than blending. Any other ratio blends neighbours, or the
// blocks would come in two sizes.
GLenum StretchFilter(int fromWidth, int fromHeight, int toWidth, int toHeight) {
    // From 360 x 640 to 1080 x 1920 both remainders are 0, so nearest is used; from 720 x 1280 the
    // width leaves 360, so linear is. The checks for zero come first to guard the divisions.
    const bool whole =
        fromWidth > 0 && fromHeight > 0 && toWidth % fromWidth == 0 && toHeight % fromHeight == 0;
    return whole ? GL_NEAREST : GL_LINEAR;
}

}  // namespace

GlSceneTarget::GlSceneTarget() {
    glGetIntegerv(GL_MAX_SAMPLES, &_maxSamples);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint depth = GL_NONE;
    // The default framebuffer names its depth buffer GL_DEPTH, not GL_DEPTH_ATTACHMENT as
    // framebuffer objects do.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &depth);
    _screenHasDepth = depth != GL_NONE;
    // Restores the caller's draw binding, for reading as well as drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

GlSceneTarget::~GlSceneTarget() {
    Release(_multisampled);
    Release(_single);
    Release(_filtered);
}

// GL ignores the name 0 in these deletes, so buffers that were never made, or only partly, can be
// released too. ColorIsTexture picks the delete call because textures and renderbuffers have
// separate names. The reset makes a second release harmless.
void GlSceneTarget::Release(Buffers& buffers) {
    glDeleteFramebuffers(1, &buffers.Framebuffer);
    if (buffers.ColorIsTexture) {
        glDeleteTextures(1, &buffers.Color);
    } else {
        glDeleteRenderbuffers(1, &buffers.Color);
    }
    glDeleteRenderbuffers(1, &buffers.Depth);
    buffers = {};
}

// Frees the old buffers first and leaves the new framebuffer bound. If the driver refuses it, the
// names stay in buffers, so a later Release still frees them.
void GlSceneTarget::Make(Buffers& buffers, int width, int height, int samples, bool withDepth) {
    Release(buffers);
    glGenFramebuffers(1, &buffers.Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, buffers.Framebuffer);
    if (samples > 0) {
        glGenRenderbuffers(1, &buffers.Color);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers.Color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers.Color);
    } else {
        // A texture, so the edge filter can read the finished scene; blits read it all the same.
        buffers.ColorIsTexture = true;
        glGenTextures(1, &buffers.Color);
        glBindTexture(GL_TEXTURE_2D, buffers.Color);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Taps of the edge filter beyond the border read the border texel instead of wrapping to
        // the opposite side.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, buffers.Color, 0);
    }
    if (withDepth) {
        glGenRenderbuffers(1, &buffers.Depth);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers.Depth);
        // With samples 0 this allocates ordinary single-sampled storage, so one call serves both
        // cases. Depth and colour must have equal sample counts for the framebuffer to be
        // complete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers.Depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        throw std::runtime_error("the driver refuses a framebuffer for the scene");
    }
}

bool GlSceneTarget::Begin(int width, int height, int samples) {
    samples = std::min(samples, _maxSamples);
    // One sample is the same as none. Comparing the adjusted count below avoids needless remakes:
    // asking for 8 where the driver offers 4 stores 4, and the next request for 8 matches it.
    if (samples <= 1) {
        samples = 0;
    }
    // _samples starts at -1, so the first call makes the buffers whatever is asked.
    const bool remade = width != _width || height != _height || samples != _samples;
    if (remade) {
        _width = width;
        _height = height;
        _samples = samples;
        if (samples > 0) {
            Make(_multisampled, width, height, samples, true);
            // Needs no depth, since only the resolved colour lands here.
            Make(_single, width, height, 0, false);
        } else {
            Release(_multisampled);
            Make(_single, width, height, 0, true);
        }
    }
    // Make leaves _single bound last, so the multisampled framebuffer has to be bound again, and
    // when nothing was remade this is the only bind.
    glBindFramebuffer(GL_FRAMEBUFFER, _samples > 0 ? _multisampled.Framebuffer : _single.Framebuffer);
    glViewport(0, 0, _width, _height);
    return remade;
}

std::uint64_t GlSceneTarget::Bytes() const {
    // A negative sample count means Begin has not run yet.
    if (_width <= 0 || _height <= 0 || _samples < 0) {
        return 0;
    }
    const auto pixels = static_cast<std::uint64_t>(_width) * static_cast<std::uint64_t>(_height);
    const std::uint64_t filtered =
        _filtered.Framebuffer != 0
            ? static_cast<std::uint64_t>(_filteredWidth) * static_cast<std::uint64_t>(_filteredHeight) * 8
            : 0;
    // For 540 x 960, or 518400 pixels, 4 samples take 16588800 bytes plus 2073600 for the resolved
    // colour; without samples it is 4147200. The casts widen before multiplying, so large sizes do
    // not overflow an int.
    return filtered +
           (_samples > 0 ? pixels * static_cast<std::uint64_t>(_samples) * 8 + pixels * 4 : pixels * 8);
}

void GlSceneTarget::Resolve(int width, int height) {
    // Blits obey the scissor test and nothing else of the pass state; make sure it is off.
    glDisable(GL_SCISSOR_TEST);
    if (_samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _multisampled.Framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _single.Framebuffer);
        glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

// Stores its choice in _filteredOnScreen, which PresentFiltered reads, so the two must be called
// as a pair.
void GlSceneTarget::BeginFiltered(int width, int height) {
    _filteredOnScreen = width == _width && height == _height && _screenHasDepth;
    if (_filteredOnScreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        return;
    }
    // Made on first need and checked against its own size, because Begin does not remake it when
    // the scene's size changes.
    if (_filtered.Framebuffer == 0 || _filteredWidth != _width || _filteredHeight != _height) {
        Make(_filtered, _width, _height, 0, true);
        _filteredWidth = _width;
        _filteredHeight = _height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _filtered.Framebuffer);
    glViewport(0, 0, _width, _height);
}

void GlSceneTarget::PresentFiltered(int width, int height) {
    // When the pass drew straight onto the screen there is nothing to copy.
    if (!_filteredOnScreen) {
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _filtered.Framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, _width, _height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          StretchFilter(_width, _height, width, height));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

void GlSceneTarget::Present(int width, int height) {
    Resolve(width, height);
    // Resolve left framebuffer 0 bound for reading, so the source is bound again. It also turned
    // the scissor test off, which this blit relies on.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _single.Framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      StretchFilter(_width, _height, width, height));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

}  // namespace Engine::Internal
