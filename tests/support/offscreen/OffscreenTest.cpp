/*
 * Gives each drawing test its own hidden SDL window and GL ES context, with a test world that
 * renders into it. SetUp builds the world, opens the context, then sets the screen size and
 * installs the renderer; a failure to open skips the test before any renderer exists. Frame steps
 * the world and reads the pixels back, and TearDown takes everything apart again.
 */
#include "tests/support/offscreen/OffscreenTest.h"

#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlBackend.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// SDL keeps a little bookkeeping for the GL driver we hold loaded (see app/GlHost.cpp); that is
// the only memory the sanitizer's leak check may find at exit of a test that draws.
extern "C" const char* __lsan_default_suppressions() {
    // The leak sanitizer calls this function by its fixed name and drops leaks whose stack passes
    // through a module matching the pattern.
    return "leak:libSDL2-2.0.so\n";
}

namespace Testing {

class OffscreenContext {
public:
    bool Open(int width, int height, std::string& why) {
        // Override priority makes the hint win over an SDL_VIDEODRIVER set in the environment.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            why = std::string("SDL offscreen video: ") + SDL_GetError();
            return false;
        }
        _started = true;
        // SDL reads these attributes when the window and context are created, so they must be set
        // before both.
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
    // Undoes just the steps that Open completed, in reverse order, so it also serves an Open that
    // stopped halfway.
    ~OffscreenContext() {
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

OffscreenTest::OffscreenTest(int width, int height) : _width(width), _height(height) {}

// Defined here because the unique_ptr needs the complete OffscreenContext to delete it, and the
// header only declares that class.
OffscreenTest::~OffscreenTest() = default;

void OffscreenTest::SetUp() {
    _tw.emplace();
    _gl = std::make_unique<OffscreenContext>();
    std::string why;
    if (!_gl->Open(_width, _height, why)) {
        // GoogleTest still runs TearDown after a skip, so TearDown must cope with a null renderer.
        GTEST_SKIP() << "no GL context can be made here: " << why;
    }
    Engine::Screen::Of(World()).SetSize(_width, _height);
    _renderer = &Engine::Renderer::Install(World(), std::make_unique<Engine::GlBackend>());
}

void OffscreenTest::TearDown() {
    _renderer = nullptr;
    _tw.reset();
    _gl.reset();
}

Engine::Image OffscreenTest::Frame(const char* name) {
    _tw->Step();
    Engine::Image image = _renderer->Backend().ReadPixels(_width, _height);
    if (const char* dir = std::getenv("UNROLL_TEST_SCREENSHOTS"); dir != nullptr && name != nullptr) {
        std::string error;
        Engine::WritePng(image, std::filesystem::path(dir) / (std::string(name) + ".png"), error);
    }
    return image;
}

}  // namespace Testing
