/*
 * Writes one complete pass state to GL. Apply also sends the settings that are off, then clears
 * the program, vertex array and texture bindings, so the caller binds its own afterwards.
 */
#include "engine/render/gl/internal/GlPassState.h"

#include <epoxy/gl.h>

namespace Engine::Internal {

namespace {

void Enable(GLenum capability, bool on) {
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

}  // namespace

void GlPassState::Apply() const {
    Enable(GL_DEPTH_TEST, DepthTest);
    glDepthFunc(Compare == DepthCompare::Always    ? GL_ALWAYS
                : Compare == DepthCompare::Greater ? GL_GREATER
                                                   : GL_LEQUAL);
    // The mask governs glClear too: with DepthWrite false, a depth clear changes nothing.
    glDepthMask(DepthWrite ? GL_TRUE : GL_FALSE);
    Enable(GL_CULL_FACE, CullBackFaces);
    glCullFace(GL_BACK);
    // The view matrix mirrors Z (our camera space is left-handed), so outward faces arrive
    // clockwise.
    glFrontFace(GL_CW);
    Enable(GL_BLEND, Blend);
    if (AccumulateAlpha) {
        // Alpha 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1; the plain function below would
        // leave 0.25 + 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    Enable(GL_POLYGON_OFFSET_FILL, PullTowardsCamera || PushAway);
    // PushAway wins if both flags are set.
    if (PushAway) {
        glPolygonOffset(2.0f, 4.0f);
    } else {
        glPolygonOffset(-1.0f, -4.0f);
    }
    glUseProgram(0);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace Engine::Internal
