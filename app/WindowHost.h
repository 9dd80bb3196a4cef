#pragma once
// The window host: a portrait window shaped like a phone (540 x 960, resizable), OpenGL ES 3.0
// through SDL2, the mouse acting as the first finger.

#include "app/IHost.h"

struct SDL_Window;

namespace App {

class WindowHost final : public IHost {
public:
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;

    ~WindowHost() override;
    bool Open(Engine::World& world, std::string& error) override;
    bool PumpEvents(Engine::World& world) override;
    void EndFrame(Engine::World& world) override;
    bool WantsFramePacing() const override { return !_vsync; }
    void Close() override;

private:
    SDL_Window* _window = nullptr;
    void* _glContext = nullptr;
    bool _vsync = false;
    bool _sdlStarted = false;
};

}  // namespace App
