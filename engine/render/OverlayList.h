#pragma once
// OverlayList: what an overlay pass adds to this frame's overlay, screen-space quads drawn in the
// order added over the 3D scene. The renderer hands one to each overlay pass; it is valid inside
// that call only.

#include "engine/core/Math.h"
#include "engine/render/RenderFrame.h"

#include <string_view>
#include <vector>

namespace Engine {

class OverlayList {
public:
    // quads: the frame's overlay; textScratch: the renderer's buffer for laying out debug text.
    OverlayList(std::vector<OverlayQuad>& quads, std::vector<char>& textScratch, int width, int height)
        : _quads(quads), _textScratch(textScratch), _width(width), _height(height) {}

    // The framebuffer, pixels.
    int Width() const { return _width; }
    int Height() const { return _height; }

    void Add(OverlayQuad quad) { _quads.push_back(std::move(quad)); }

    // ASCII text for debug overlays, placed by its top-left corner (pixels from the lower-left);
    // scale 1 is about 7 pixels per character high. Characters outside printable ASCII show as '?'.
    void AddDebugText(std::string_view text, Vec2 position, float scale, Color color);

private:
    std::vector<OverlayQuad>& _quads;
    std::vector<char>& _textScratch;
    int _width;
    int _height;
};

}  // namespace Engine
