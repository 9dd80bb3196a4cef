#pragma once
// GlPassState: the whole fixed-function state one list of a frame is drawn with, set in one place.
// Every list starts by applying its state in full, so no list depends on what the one before it
// left behind (RenderFrame.h names the state of each).

namespace Engine::Internal {

struct GlPassState {
    bool DepthTest = false;  // LEQUAL
    bool DepthWrite = false;
    bool CullBackFaces = false;
    bool Blend = false;              // straight alpha: (SRC_ALPHA, ONE_MINUS_SRC_ALPHA)
    bool AccumulateAlpha = false;    // the destination's alpha adds up coverage (a read-back stays opaque)
    bool PullTowardsCamera = false;  // polygon offset against depth fighting on a surface

    static GlPassState Opaque() { return {true, true, true, false, false, false}; }
    static GlPassState Shadows() { return {true, false, true, true, false, true}; }
    static GlPassState SceneTriangles() { return {true, false, false, true, false, false}; }
    static GlPassState Transparent() { return {true, false, true, true, false, false}; }
    static GlPassState Overlay() { return {false, false, false, true, true, false}; }

    // Sets all of it, and unbinds program, vertex array and texture, with texture unit 0 active.
    void Apply() const;
};

}  // namespace Engine::Internal
