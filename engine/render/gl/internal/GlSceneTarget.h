#pragma once
// GlSceneTarget: where the 3D scene is drawn when it is multisampled, edge-filtered or smaller than
// the screen. The scene goes into a framebuffer of its own (multisampled renderbuffers when
// asked), is resolved into a single-sampled one of the same size, whose colour is a texture, and
// that is stretched over the default framebuffer (or drawn through the edge filter by the
// backend), where the UI is then drawn at full resolution. Two blits, because OpenGL ES resolves
// only between buffers of one size and format. A stretch by a whole number each way (a 1080 x 1920
// screen over a 540 x 960 scene) repeats each scene pixel; any other is filtered linearly.

#include <epoxy/gl.h>

#include <cstdint>

namespace Engine::Internal {

class GlSceneTarget {
public:
    GlSceneTarget();
    ~GlSceneTarget();
    GlSceneTarget(const GlSceneTarget&) = delete;
    GlSceneTarget& operator=(const GlSceneTarget&) = delete;

    // The most samples the driver offers (0 or 1: no multisampling).
    int MaxSamples() const { return _maxSamples; }
    // Binds a target of width x height with samples (clamped to MaxSamples; 0 or 1: none) and sets
    // the viewport. Buffers are remade only when the size or the samples change; true when they
    // were (what they held is gone).
    bool Begin(int width, int height, int samples);
    // Resolves the scene and stretches it over the default framebuffer of width x height, which
    // is left bound.
    void Present(int width, int height);
    // Resolves the scene into Texture() (linearly filtered, clamped; nothing to do without
    // samples) and binds the default framebuffer of width x height with its viewport.
    void Resolve(int width, int height);
    GLuint Texture() const { return _single.Color; }
    // Where a pass that reads Texture() draws the scene for a screen of width x height, with a
    // depth buffer of the scene's size for the pass's own use: straight onto the screen when the
    // scene has its size (and the screen a depth buffer), else into buffers of the scene's size
    // that PresentFiltered stretches over it (so the pass runs once a scene pixel, not a screen
    // pixel).
    void BeginFiltered(int width, int height);
    void PresentFiltered(int width, int height);
    int Width() const { return _width; }
    int Height() const { return _height; }
    // The buffers' storage: 4 bytes of colour and 4 of depth a sample, the resolved colour, and
    // the filtered colour and its depth.
    std::uint64_t Bytes() const;

private:
    struct Buffers {
        GLuint Framebuffer = 0;
        GLuint Color = 0;  // a texture when single-sampled, else a renderbuffer
        GLuint Depth = 0;
        bool ColorIsTexture = false;
    };
    static void Make(Buffers& buffers, int width, int height, int samples, bool withDepth);
    static void Release(Buffers& buffers);

    int _maxSamples = 0;
    int _width = 0;
    int _height = 0;
    int _samples = -1;
    int _filteredWidth = 0;
    int _filteredHeight = 0;
    bool _screenHasDepth = false;
    bool _filteredOnScreen = false;
    Buffers _multisampled;  // drawn into when _samples > 1
    Buffers _single;        // drawn into otherwise; what is stretched onto the screen
    Buffers _filtered;      // what a pass made of _single, when it does not go straight to the screen
};

}  // namespace Engine::Internal
