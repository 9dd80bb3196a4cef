#pragma once
// What the window and offscreen hosts share: SDL2 with an OpenGL ES 3.0 context, the renderer,
// touch and mouse input, the screen size, the stats overlay (F3 or F), the mute key (M) and
// screenshots.

#include "app/GlDriverWarmUp.h"
#include "app/HostOptions.h"
#include "app/IHost.h"
#include "engine/input/SdlInputTranslator.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <filesystem>
#include <optional>

struct SDL_Window;

namespace Engine {
class Renderer;
class GlBackend;
}  // namespace Engine

namespace App {

class FrameStats;

class GlHost : public IHost {
public:
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;

    ~GlHost() override;
    // The size the window (points) or the offscreen surface (pixels) opens at; before Open.
    void SetInitialSize(int width, int height) {
        _initialWidth = width;
        _initialHeight = height;
    }
    bool Open(Engine::World& world, std::string& error) override;
    bool PumpEvents(Engine::World& world) override;
    void EndFrame(Engine::World& world) override;
    bool WantsFramePacing() const override { return _paceFrames; }
    void Close() override;

    // The overlay reads these; nullptr hides its figures.
    void SetFrameStats(const FrameStats* stats) { _stats = stats; }
    bool StatsOverlayVisible() const { return _showStats; }
    void SetStatsOverlayVisible(bool visible) { _showStats = visible; }

    // Keeps the picture of frame number `frame` (1 is the first; 0: of every frame, so the last
    // one is kept however the run ends) for WriteScreenshot.
    void CaptureFrame(std::int64_t frame) { _captureFrame = frame; }
    // Insets of the screen's safe area, applied to Screen at every size (--safe-area).
    void SetSafeAreaInsets(std::optional<SafeAreaInsets> insets) { _safeAreaInsets = insets; }

    // What the renderer's textures and render targets hold when a software renderer keeps them
    // in the process (MemoryUse::SoftwareGlBytes); 0 on a GPU or before Open.
    std::uint64_t SoftwareGlBytes() const;

    // Writes the kept picture as PNG. False with a message when there is none or writing failed.
    bool WriteScreenshot(const std::filesystem::path& file, std::string& error) const;

protected:
    enum class Mode { Window, Offscreen };
    GlHost(Mode mode, bool paceFrames) : _mode(mode), _paceFrames(paceFrames) {}

private:
    void UpdateScreen(Engine::World& world);

    Mode _mode;
    bool _paceFrames;
    SDL_Window* _window = nullptr;
    void* _glContext = nullptr;
    Engine::Renderer* _renderer = nullptr;  // a module of the world; set by Open
    Engine::GlBackend* _backend = nullptr;  // owned by the renderer
    bool _sdlStarted = false;
    GlDriverWarmUp _driverWarmUp;      // during Open
    std::string _scenePipelinesError;  // what the driver refused while Open built the 3D pipelines
    bool _vsyncOnceReady = false;      // the display's refresh paces frames from the first ready one
    Engine::SdlInputTranslator _translator;
    const FrameStats* _stats = nullptr;
    bool _showStats = false;
    std::int64_t _captureFrame = -1;
    std::int64_t _framesEnded = 0;
    Engine::Image _captured;
    std::optional<SafeAreaInsets> _safeAreaInsets;
    int _initialWidth = DefaultWidth;
    int _initialHeight = DefaultHeight;
};

}  // namespace App
