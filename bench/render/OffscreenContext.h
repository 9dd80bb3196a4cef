#pragma once
// A GL ES 3.0 context on SDL's offscreen driver for the render benchmarks (Mesa's software
// renderer where there is no GPU). Open returns false when no context can be had.

#include <SDL.h>

namespace Bench {

struct OffscreenContext {
    SDL_Window* Window = nullptr;
    SDL_GLContext Context = nullptr;
    bool Open(int width, int height) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        Window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_OPENGL);
        Context = Window != nullptr ? SDL_GL_CreateContext(Window) : nullptr;
        return Context != nullptr;
    }
    ~OffscreenContext() {
        if (Context != nullptr) {
            SDL_GL_DeleteContext(Context);
        }
        if (Window != nullptr) {
            SDL_DestroyWindow(Window);
        }
        SDL_Quit();
    }
};

}  // namespace Bench
