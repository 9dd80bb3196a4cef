#pragma once
// A real OpenGL ES 3.0 context with no display (SDL's offscreen driver), for tests that draw.
// Open() fails only when no context can be made at all; tests then skip with the reason.

#include <SDL.h>

#include <string>

namespace Testing {

class OffscreenGl {
public:
    bool Open(int width, int height, std::string& why) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            why = std::string("SDL offscreen video: ") + SDL_GetError();
            return false;
        }
        _started = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        // As the hosts do: keep the GL driver loaded (see app/GlHost.cpp).
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            why = std::string("GL library: ") + SDL_GetError();
            return false;
        }
        _window = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL);
        if (_window == nullptr) {
            why = std::string("offscreen surface: ") + SDL_GetError();
            return false;
        }
        _context = SDL_GL_CreateContext(_window);
        if (_context == nullptr) {
            why = std::string("GL ES 3.0 context: ") + SDL_GetError();
            return false;
        }
        return true;
    }
    ~OffscreenGl() {
        if (_context != nullptr) {
            SDL_GL_DeleteContext(_context);
        }
        if (_window != nullptr) {
            SDL_DestroyWindow(_window);
        }
        if (_started) {
            SDL_Quit();
        }
    }

private:
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    bool _started = false;
};

}  // namespace Testing
