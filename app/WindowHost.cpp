/*
 * Opens an SDL window with an OpenGL ES context, feeds window events to the world and shows the
 * frames. Open acquires SDL, the window and the context in that order and returns at the first
 * failure, leaving what it already has to Close. Close can therefore run after a full, partial or
 * failed Open, and more than once.
 */
#include "app/WindowHost.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <string>

namespace App {

WindowHost::~WindowHost() { Close(); }

bool WindowHost::Open(Engine::World&, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display is available (") + SDL_GetError() + ")";
        return false;
    }
    // Set before the checks below, so that Close also shuts SDL down when one of them fails.
    _sdlStarted = true;
    // With no X11 or Wayland display SDL falls back to its offscreen or dummy driver: no window a
    // player could see, so say so rather than run invisibly.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
        error = "no display is available (no X11 or Wayland display was found)";
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The mouse is the first finger; keep SDL from also making touch events out of it.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");

    _window = SDL_CreateWindow("Unroll", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, DefaultWidth, DefaultHeight,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (_window == nullptr) {
        error = std::string("the window could not be opened (") + SDL_GetError() + ")";
        return false;
    }
    _glContext = SDL_GL_CreateContext(_window);
    if (_glContext == nullptr) {
        error = std::string("no OpenGL ES 3.0 context (") + SDL_GetError() + ")";
        return false;
    }
    // SDL returns 0 when the interval was accepted. A refusal is only remembered, and the window
    // still opens.
    _vsync = SDL_GL_SetSwapInterval(1) == 0;
    Engine::Log::Info("Window open: {}x{}, {}", DefaultWidth, DefaultHeight,
                      reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return true;
}

bool WindowHost::PumpEvents(Engine::World& world) {
    // A quit request does not end the loop: the queue is drained first, so a background event
    // queued behind it is still raised.
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_APP_WILLENTERBACKGROUND: world.GetApplication().WillEnterBackground.Raise(); break;
            default: break;
        }
    }
    return open;
}

void WindowHost::EndFrame(Engine::World&) {
    int w = 0;
    int h = 0;
    // The size in pixels, which can exceed the window size on a high-DPI display: at scale 2, 540
    // x 960 becomes 1080 x 1920.
    SDL_GL_GetDrawableSize(_window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.93f, 0.95f, 0.98f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(_window);
}

void WindowHost::Close() {
    // Released in reverse order of Open. Each handle is cleared, so the destructor does nothing
    // after an explicit Close.
    if (_glContext != nullptr) {
        SDL_GL_DeleteContext(_glContext);
        _glContext = nullptr;
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (_sdlStarted) {
        SDL_Quit();
        _sdlStarted = false;
    }
}

}  // namespace App
