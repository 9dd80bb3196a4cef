/*
 * Keeps one screen record per world, created on first request, and tells listeners when its pixel
 * size really changes.
 */
#include "engine/render/Screen.h"

#include "engine/core/World.h"

#include <cassert>

namespace Engine {

Screen& Screen::Of(World& world) {
    if (Screen* screen = world.FindModule<Screen>()) {
        return *screen;
    }
    return world.AddModule(std::make_unique<Screen>());
}

void Screen::SetSize(int width, int height) {
    assert(width >= 1 && height >= 1 && "a screen needs at least one pixel each way");
    if (width == _width && height == _height) {
        return;
    }
    _width = width;
    _height = height;
    // Raised after both fields are stored, so a listener that reads Width or Height sees the new
    // size.
    SizeChanged.Raise(width, height);
}

Rect Screen::SafeArea() const {
    if (_hasSafeArea) {
        return _safeArea;
    }
    return {0.0f, 0.0f, static_cast<float>(_width), static_cast<float>(_height)};
}

void Screen::SetSafeArea(Rect area) {
    _safeArea = area;
    _hasSafeArea = true;
}

}  // namespace Engine
