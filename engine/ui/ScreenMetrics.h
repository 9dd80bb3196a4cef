#pragma once
// ScreenMetrics: the size of the screen in pixels and the part of it that is safe to draw on, for
// the canvas and for panels that fit the safe area. A world module; the host keeps it up to date
// (window size, --safe-area insets), tests set it by hand. A world without it behaves as a screen
// of the canvas's reference resolution with no insets.

#include "engine/core/Math.h"

namespace Engine {

class ScreenMetrics {
public:
    ScreenMetrics() = default;
    ScreenMetrics(int width, int height) { SetSize(width, height); }

    int Width() const { return _width; }
    int Height() const { return _height; }
    Vec2 Size() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    // Also resets the safe area to the whole screen; set insets after the size.
    void SetSize(int width, int height);

    // Pixels from the lower-left corner; the whole screen unless insets were set.
    Rect SafeArea() const { return _safeArea; }
    void SetSafeArea(Rect safeArea) { _safeArea = safeArea; }
    // Insets from each edge in pixels (left, top, right, bottom), the way phones report notches.
    void SetSafeAreaInsets(int left, int top, int right, int bottom);

private:
    int _width = 1080;
    int _height = 1920;
    Rect _safeArea{0.0f, 0.0f, 1080.0f, 1920.0f};
};

}  // namespace Engine
