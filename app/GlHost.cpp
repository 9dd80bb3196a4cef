#include "app/GlHost.h"

#include "app/FrameStats.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleRenderer.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiRenderer.h"

#include <SDL.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace App {

GlHost::~GlHost() {
    Close();
}

bool GlHost::Open(Engine::World& world, std::string& error) {
    if (_mode == Mode::Offscreen) {
        // SDL's offscreen driver makes an EGL pbuffer context: real GL (Mesa's llvmpipe when there
        // is no GPU) with no display server at all.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    // The events subsystem first: its start connects to the session bus through the dynamic
    // loader, which the driver's warm-up would otherwise hold up. The warm-up then loads the GL
    // libraries while SDL's video start connects to the display.
    if (SDL_Init(SDL_INIT_EVENTS) == 0) {
        // Started from here on: a video start that fails leaves the events subsystem up, and
        // Close quits it, so that a host opened after this one (the screenshot's offscreen one)
        // begins from nothing.
        _sdlStarted = true;
        _driverWarmUp.Start();
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = _mode == Mode::Offscreen
                    ? std::string("no offscreen GL is available (") + SDL_GetError() + ")"
                    : std::string("no display is available (") + SDL_GetError() + ")";
        return false;
    }
    _sdlStarted = true;
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    // With no X11 or Wayland display SDL falls back to its offscreen or dummy driver: no window a
    // player could see, so say so rather than run invisibly.
    if (_mode == Mode::Window && (driver == "offscreen" || driver == "dummy")) {
        error = "no display is available (no X11 or Wayland display was found)";
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The mouse is the first finger; keep SDL from also making touch events out of it, and
    // touches out of mouse events.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");

    // Hold the GL driver for the life of the process. SDL would otherwise unload it with the
    // window, and Mesa leaves what it allocated behind when it is unloaded.
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        error = std::string("no OpenGL ES library (") + SDL_GetError() + ")";
        return false;
    }
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (_mode == Mode::Window) {
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    }
    _window = SDL_CreateWindow("Unroll", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _initialWidth,
                               _initialHeight, flags);
    if (_window == nullptr) {
        error = std::string("the window could not be opened (") + SDL_GetError() + ")";
        return false;
    }
    _glContext = SDL_GL_CreateContext(_window);
    if (_glContext == nullptr) {
        error = std::string("no OpenGL ES 3.0 context (") + SDL_GetError() + ")";
        return false;
    }
    // Offscreen frames are for pictures, not eyes: never wait for a display refresh. A window
    // waits for it once the game is ready: until then a frame begins as soon as a load has
    // finished (see RunFrameLoop), and a refresh per step of the start would undo that.
    const bool vsync = _mode == Mode::Window && SDL_GL_SetSwapInterval(1) == 0;
    _vsyncOnceReady = vsync;
    SDL_GL_SetSwapInterval(0);
    UpdateScreen(world);
    try {
        auto backend = std::make_unique<Engine::GlBackend>();
        _backend = backend.get();
        _renderer = &Engine::Renderer::Install(world, std::move(backend));
        Engine::ParticleRenderer::Install(world, *_renderer);
        // The canvases go on before the stats overlay, so the figures stay readable over any UI.
        Engine::UiRenderer::Install(world, *_renderer);
        // Fonts bake their atlases on a worker as they load, so the first frame is not held up by
        // them; text shows a few frames later (at once under --fixed-dt, which waits for them).
        Engine::FontLibrary* fonts = world.FindModule<Engine::FontLibrary>();
        if (fonts == nullptr) {
            fonts = &world.AddModule(std::make_unique<Engine::FontLibrary>());
        }
        fonts->SetPrepareAtlases(true);
        _renderer->AddOverlayPass([this](Engine::OverlayList& list) {
            if (!_showStats) {
                return;
            }
            char text[96];
            if (_stats != nullptr && _stats->FrameCount() > 0) {
                std::snprintf(text, sizeof(text), "%.1f fps  %.2f ms", _stats->RecentFps(),
                              _stats->LastWorkSeconds() * 1000.0);
            } else {
                std::snprintf(text, sizeof(text), "%dx%d", list.Width(), list.Height());
            }
            const auto top = static_cast<float>(list.Height());
            list.AddDebugText(text, {9.0f, top - 9.0f}, 2.0f, {0.0f, 0.0f, 0.0f, 0.35f});
            list.AddDebugText(text, {8.0f, top - 8.0f}, 2.0f, {1.0f, 1.0f, 1.0f, 1.0f});
        });
    } catch (const std::runtime_error& e) {
        error = std::string("the renderer could not start: ") + e.what();
        return false;
    }
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    _driverWarmUp.Finish();
    // The 3D lists' programs are compiled, and their pipelines built by a frame nobody sees (the
    // first frame draws over it), before the first frame: a software driver takes some 30 ms over
    // it, which would otherwise stop a frame of the curtain's. A program the driver refuses is
    // reported after the first frame, through the error screen.
    try {
        _backend->PrepareScenePrograms();
        const Engine::Screen& screen = Engine::Screen::Of(world);
        _backend->WarmUpScenePipelines(screen.Width(), screen.Height());
    } catch (const std::runtime_error& e) {
        _scenePipelinesError = e.what();
    }
    Engine::Log::Info("{} open: {}x{} pixels, {}{}", _mode == Mode::Window ? "Window" : "Offscreen surface",
                      w, h, _renderer->Backend().Description(), vsync ? ", vsync" : "");
    return true;
}

void GlHost::UpdateScreen(Engine::World& world) {
    int ww = 0;
    int wh = 0;
    int pw = 0;
    int ph = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    SDL_GL_GetDrawableSize(_window, &pw, &ph);
    if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0) {
        return;  // minimised: keep the last size
    }
    Engine::Screen& screen = Engine::Screen::Of(world);
    screen.SetSize(pw, ph);
    screen.SetPixelScale(static_cast<float>(pw) / static_cast<float>(ww));
    if (_safeAreaInsets) {
        // Insets are fixed pixels from the edges, as a phone reports them: refit on every resize.
        screen.SetSafeArea(SafeAreaRect(*_safeAreaInsets, pw, ph));
    }
    _translator.SetWindowSize(ww, wh, pw, ph);
}

bool GlHost::PumpEvents(Engine::World& world) {
    UpdateScreen(world);
    Engine::Input& input = Engine::Input::Of(world);
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                world.GetApplication().WillEnterBackground.Raise();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                world.GetApplication().DidEnterForeground.Raise();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    _translator.CancelAll(input);
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    // The desktop's background: a minimised window is out of the player's sight.
                    world.GetApplication().WillEnterBackground.Raise();
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    world.GetApplication().DidEnterForeground.Raise();
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    UpdateScreen(world);
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat == 0 && (e.key.keysym.sym == SDLK_F3 || e.key.keysym.sym == SDLK_f)) {
                    _showStats = !_showStats;
                } else if (e.key.repeat == 0 && e.key.keysym.sym == SDLK_m) {
                    Engine::AudioSystem::Of(world).ToggleMuted();
                }
                break;
            default:
                _translator.Translate(e, input);
                break;
        }
    }
    return open;
}

void GlHost::EndFrame(Engine::World& world) {
    ++_framesEnded;
    if (_framesEnded == 1) {
        // Start-up time is measured from here (and from "The first level is ready").
        Engine::Log::Info("The first frame is drawn");
    }
    if (_captureFrame == 0 || _captureFrame == _framesEnded) {
        const Engine::Screen& screen = Engine::Screen::Of(world);
        _captured = _renderer->Backend().ReadPixels(screen.Width(), screen.Height());
    }
    SDL_GL_SwapWindow(_window);
    if (_framesEnded == 1 && !_scenePipelinesError.empty()) {
        world.GetApplication().ReportFatalError(std::string("the renderer could not start: ") +
                                                _scenePipelinesError);
    }
    if (_vsyncOnceReady && world.GetApplication().IsReady()) {
        SDL_GL_SetSwapInterval(1);
        _vsyncOnceReady = false;
    }
    // With no display to pace it, the driver would queue frame after frame (a software renderer
    // keeps each one's memory until it is drawn): finishing each frame keeps one in flight, and
    // makes the frame statistics count the drawing too.
    if (_mode == Mode::Offscreen && _backend != nullptr) {
        _backend->Finish();
    }
}

std::uint64_t GlHost::SoftwareGlBytes() const {
    return _backend != nullptr && _backend->IsSoftware() ? _backend->StorageBytes() : 0;
}

bool GlHost::WriteScreenshot(const std::filesystem::path& file, std::string& error) const {
    if (_captured.Empty()) {
        error = "no frame was drawn, so there is no screenshot to write to " + file.string();
        return false;
    }
    return Engine::WritePng(_captured, file, error);
}

void GlHost::Close() {
    _driverWarmUp.Finish();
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
