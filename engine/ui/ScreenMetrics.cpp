/*
 * Keeps the screen size and safe area in step: a new size discards earlier insets.
 */
#include "engine/ui/ScreenMetrics.h"

#include <algorithm>

namespace Engine {

void ScreenMetrics::SetSize(int width, int height) {
    // At least 1, so a 0 by 0 window counts as 1 by 1.
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    _safeArea = {0.0f, 0.0f, static_cast<float>(_width), static_cast<float>(_height)};
}

void ScreenMetrics::SetSafeAreaInsets(int left, int top, int right, int bottom) {
    const float w = std::max(0, _width - left - right);
    const float h = std::max(0, _height - top - bottom);
    // The origin is the lower-left corner, so bottom sets y and top only shortens the height: 1920
    // high with top 100 and bottom 60 gives y 60, height 1760.
    _safeArea = {static_cast<float>(left), static_cast<float>(bottom), w, h};
}

}  // namespace Engine
