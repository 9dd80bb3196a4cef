#pragma once
// The window host: a portrait window shaped like a phone (540 x 960, resizable, high-DPI aware),
// OpenGL ES 3.0 through SDL2 with vertical sync, the mouse acting as the first finger. Frames are
// paced to the application's target frame rate on top of vsync.

#include "app/GlHost.h"

namespace App {

class WindowHost final : public GlHost {
public:
    WindowHost() : GlHost(Mode::Window, true) {}
};

}  // namespace App
