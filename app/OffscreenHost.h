#pragma once
// The offscreen host: a real OpenGL ES 3.0 context with no display server (SDL's offscreen video
// driver over EGL; Mesa's software renderer where there is no GPU), 540 x 960. For screenshots in
// CI and for measuring the renderer.

#include "app/GlHost.h"

namespace App {

class OffscreenHost final : public GlHost {
public:
    // paceFrames: sleep to the target frame rate (off with --fixed-dt: as fast as it can).
    explicit OffscreenHost(bool paceFrames) : GlHost(Mode::Offscreen, paceFrames) {}
};

}  // namespace App
