#pragma once
// The browser host: SDL2's Emscripten driver draws into the page's canvas with WebGL 2 (OpenGL ES
// 3.0 to the renderer), follows the canvas's CSS size and the screen's pixel ratio, and turns
// touches and the mouse into the same events as on the desktop. The browser paces the frames
// (requestAnimationFrame), so the host never sleeps.
//
// A page has no shutdown the game can count on: a tab is hidden, then closed or reloaded. Going
// hidden is the page's background, as on a phone: the game saves then, and the save folder is
// flushed to the browser's storage.

#include "app/GlHost.h"

namespace Web {

class WebHost final : public App::GlHost {
public:
    WebHost() : App::GlHost(Mode::Window, false) {}
    ~WebHost() override;

    bool Open(Engine::World& world, std::string& error) override;
    void Close() override;

private:
    static int OnVisibilityChange(int eventType, const void* event, void* host);
    static const char* OnBeforeUnload(int eventType, const void* event, void* host);
    void EnterBackground();
    void EnterForeground();

    Engine::World* _world = nullptr;
    bool _inBackground = false;
};

}  // namespace Web
