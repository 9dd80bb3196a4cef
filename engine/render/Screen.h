#pragma once
// Screen: the size of what the player sees, in pixels, and the part of it free of notches and
// rounded corners (the safe area). A world module; the host keeps it up to date every frame, the
// camera maths and the UI read it. Headless runs keep the default phone size so that rays through
// screen points work without a window.

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace Engine {

class World;

class Screen {
public:
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;

    // The world's screen, added with the default size the first time it is asked for.
    static Screen& Of(World& world);

    // Drawable size in pixels (on a high-DPI display, physical pixels).
    int Width() const { return _width; }
    int Height() const { return _height; }
    float Aspect() const { return static_cast<float>(_width) / static_cast<float>(_height); }
    // Both must be at least 1. Raises SizeChanged when the size changes.
    void SetSize(int width, int height);

    // Pixels per window point (2 on a typical high-DPI laptop); 1 where the host cannot tell.
    float PixelScale() const { return _pixelScale; }
    void SetPixelScale(float scale) { _pixelScale = scale > 0.0f ? scale : 1.0f; }

    // The safe area in pixels from the lower-left corner: the whole screen unless the host set
    // one. It follows resizes until SetSafeArea is called; ResetSafeArea goes back to following.
    Rect SafeArea() const;
    void SetSafeArea(Rect area);
    void ResetSafeArea() { _hasSafeArea = false; }

    // Width and height after a change.
    Event<int, int> SizeChanged;

private:
    int _width = DefaultWidth;
    int _height = DefaultHeight;
    float _pixelScale = 1.0f;
    Rect _safeArea;
    bool _hasSafeArea = false;
};

}  // namespace Engine
