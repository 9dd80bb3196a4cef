#pragma once
// GlPassState: the whole fixed-function state one list of a frame is drawn with, set in one place.
// Every list starts by applying its state in full, so no list depends on what the one before it
// left behind (RenderFrame.h names the state of each).

namespace Engine::Internal {

// How a fragment's depth is compared with the stored one.
enum class DepthCompare { LessEqual, Always, Greater };

struct GlPassState {
    bool DepthTest = false;  // by Compare
    bool DepthWrite = false;
    bool CullBackFaces = false;
    bool Blend = false;              // straight alpha: (SRC_ALPHA, ONE_MINUS_SRC_ALPHA)
    bool AccumulateAlpha = false;    // the destination's alpha adds up coverage (a read-back stays opaque)
    bool PullTowardsCamera = false;  // polygon offset against depth fighting on a surface
    bool PushAway = false;           // polygon offset the other way: a shadow map's depth, against acne
    DepthCompare Compare = DepthCompare::LessEqual;

    static GlPassState Opaque() {
        return {.DepthTest = true,
                .DepthWrite = true,
                .CullBackFaces = true,
                .Blend = false,
                .AccumulateAlpha = false,
                .PullTowardsCamera = false};
    }
    // Both faces: the sun's view is not mirrored like the camera's, and thin parts (the core's rim)
    // must cast from either side.
    static GlPassState SunDepth() {
        return {.DepthTest = true,
                .DepthWrite = true,
                .CullBackFaces = false,
                .Blend = false,
                .AccumulateAlpha = false,
                .PullTowardsCamera = false,
                .PushAway = true};
    }
    static GlPassState Shadows() {
        return {.DepthTest = true,
                .DepthWrite = false,
                .CullBackFaces = true,
                .Blend = true,
                .AccumulateAlpha = false,
                .PullTowardsCamera = true};
    }
    static GlPassState SceneTriangles() {
        return {.DepthTest = true,
                .DepthWrite = false,
                .CullBackFaces = false,
                .Blend = true,
                .AccumulateAlpha = false,
                .PullTowardsCamera = false};
    }
    static GlPassState Transparent() {
        return {.DepthTest = true,
                .DepthWrite = false,
                .CullBackFaces = true,
                .Blend = true,
                .AccumulateAlpha = false,
                .PullTowardsCamera = false};
    }
    static GlPassState Overlay() {
        return {.DepthTest = false,
                .DepthWrite = false,
                .CullBackFaces = false,
                .Blend = true,
                .AccumulateAlpha = true,
                .PullTowardsCamera = false};
    }

    // The edge filter's mask pass writes every pixel's depth over whatever is stored; its filter
    // pass, drawn at depth 0.5, then reaches only the pixels the mask set to 0.
    static GlPassState EdgeMask() {
        return {.DepthTest = true,
                .DepthWrite = true,
                .CullBackFaces = false,
                .Blend = false,
                .AccumulateAlpha = false,
                .PullTowardsCamera = false,
                .PushAway = false,
                .Compare = DepthCompare::Always};
    }
    static GlPassState EdgeFilter() {
        return {.DepthTest = true,
                .DepthWrite = false,
                .CullBackFaces = false,
                .Blend = false,
                .AccumulateAlpha = false,
                .PullTowardsCamera = false,
                .PushAway = false,
                .Compare = DepthCompare::Greater};
    }

    // Sets all of it, and unbinds program, vertex array and texture, with texture unit 0 active.
    void Apply() const;
};

}  // namespace Engine::Internal
