#pragma once
// IRenderBackend: what draws a RenderFrame on real hardware. The renderer (Renderer.h) decides what
// is drawn and in which order; a backend only turns the lists into calls of its graphics API. One
// backend per folder: engine/render/gl/ is OpenGL ES 3.0; another one (a phone's API, a recorder
// for tests) implements these three calls.

#include "engine/render/Image.h"

#include <string>

namespace Engine {

struct RenderFrame;
class TextureLoader;

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;

    // Draws the frame into the current target (for GL, the bound framebuffer), in the order and
    // with the states RenderFrame.h gives. Texture names are turned into pixels by textures, once
    // each; the backend keeps what it made for its own life.
    virtual void Draw(const RenderFrame& frame, TextureLoader& textures) = 0;

    // The lower-left width x height pixels of what was drawn last, top row first (screenshots).
    virtual Image ReadPixels(int width, int height) = 0;

    // The graphics API and device, for the log ("OpenGL ES 3.2 Mesa 22.3.6").
    virtual std::string Description() const = 0;
};

}  // namespace Engine
