// The real game on the software rasteriser: level 15 at rest, with its UI, drawn offscreen at a
// phone's 540 x 960 and at a large phone's 1080 x 1920, with the shadow map, multisampling and the
// render scale the main scene asks for. Goal: at most 8 ms a frame at 540 x 960, and at
// 1080 x 1920 within 8 ms at p95. Each run also reports its p95 ("p95_ms").
// The other arguments override the content's settings (-1: as content says): the scene's pixel
// budget (0: no limit), the samples, the shadow map's size (0: none), the edge filter (0 off, 1 on;
// on this software renderer it stands in for the samples). The 1080 x 1920 runs at full
// resolution and at a few budgets show what each render scale costs; the others what the edge
// filter, the multisampling and the shadow map cost. "submit_ms" is the median time to hand a
// frame to the driver (walking the world, building the lists, the driver's vertex work, and on
// the software rasteriser the waits of the passes that read what an earlier one drew: the edge
// filter, the stretch); the rest of a frame is the rasteriser's.

#include "app/AutoPlayer.h"
#include "app/GameSetup.h"
#include "bench/render/OffscreenContext.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleRenderer.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/ui/UiRenderer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using namespace Engine;

constexpr int Level = 15;

using Bench::OffscreenContext;

// The game started at Level with a save of its own, stepped until the level is built and at rest.
struct LevelSession {
    std::filesystem::path Data;
    World GameWorld;
    Renderer* TheRenderer = nullptr;
    GlBackend* Backend = nullptr;

    LevelSession(int width, int height) {
        Data = std::filesystem::temp_directory_path() / ("unroll-bench-render-" + std::to_string(::getpid()));
        std::filesystem::create_directories(Data / "Data");
        std::ofstream(Data / "Data" / "SaveData.json")
            << R"({"DataLevels":{"CurrentLevel":)" << Level << R"(,"CountFinishLevel":)" << Level - 1
            << R"(},"CountCoin":0})";
        GameWorld.GetRandom().Seed(7);
        GameWorld.GetApplication().SetPersistentDataPath(Data);
        GameWorld.GetApplication().SetContentPath(UNROLL_SOURCE_CONTENT);
        Screen::Of(GameWorld).SetSize(width, height);
        Input::Of(GameWorld);
        auto backend = std::make_unique<GlBackend>();
        Backend = backend.get();
        TheRenderer = &Renderer::Install(GameWorld, std::move(backend));
        ParticleRenderer::Install(GameWorld, *TheRenderer);
        UiRenderer::Install(GameWorld, *TheRenderer);
        App::GameSetup::Start(GameWorld);
        for (int frame = 0; frame < 600 && App::AutoPlayer::FindController(GameWorld) == nullptr; ++frame) {
            Step();
        }
        for (int frame = 0; frame < 90; ++frame) {  // the curtain lifts, the window fades in
            Step();
        }
    }
    ~LevelSession() {
        GameWorld.Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(Data, ignored);
    }
    void Step() {
        if (auto* assets = GameWorld.FindModule<AssetSystem>()) {
            assets->WaitForWorker();
        }
        GameWorld.Step(1.0f / 60.0f);
        Backend->Finish();
    }
    RenderSettings* Settings() {
        Camera* camera = Camera::Main(GameWorld);
        return camera != nullptr ? camera->GetObject().GetComponent<RenderSettings>() : nullptr;
    }
};

void BM_RenderLevel15(benchmark::State& state) {
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    OffscreenContext gl;
    if (!gl.Open(width, height)) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    {
        LevelSession session(width, height);
        if (App::AutoPlayer::FindController(session.GameWorld) == nullptr) {
            state.SkipWithError("level 15 was not built");
            return;
        }
        RenderSettings* settings = session.Settings();
        if (settings == nullptr) {
            state.SkipWithError("the main camera has no RenderSettings");
            return;
        }
        if (state.range(2) >= 0) {
            settings->SetMaxScenePixels(static_cast<int>(state.range(2)));
        }
        if (state.range(3) >= 0) {
            settings->SetMsaaSamples(static_cast<int>(state.range(3)));
        }
        if (state.range(4) >= 0) {
            settings->SetShadowMapSize(static_cast<int>(state.range(4)));
        }
        if (state.range(5) >= 0) {
            settings->SetEdgeFilter(state.range(5) != 0);
        }
        session.TheRenderer->Render(width, height);
        session.Backend->Finish();
        std::vector<double> times;
        std::vector<double> submits;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            session.TheRenderer->Render(width, height);
            submits.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            // The software rasteriser works behind the calls; the frame is done when GL says so.
            session.Backend->Finish();
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(times.begin(), times.end());
        if (!times.empty()) {
            state.counters["p95_ms"] = times[std::min(times.size() - 1, times.size() * 95 / 100)];
            std::sort(submits.begin(), submits.end());
            state.counters["submit_ms"] = submits[submits.size() / 2];
        }
        const RenderFrame& frame = session.TheRenderer->LastFrame();
        state.counters["scene_w"] = frame.SceneWidth;
        state.counters["scene_h"] = frame.SceneHeight;
        state.counters["samples"] = session.Backend->LastSamples();
        state.counters["edge_filter"] = session.Backend->LastEdgeFilter() ? 1 : 0;
        state.counters["shadow_map"] = frame.Sun.MapSize;
    }
}
BENCHMARK(BM_RenderLevel15)
    ->Args({540, 960, -1, -1, -1, -1})
    ->Args({540, 960, -1, 0, -1, 0})
    ->Args({540, 960, -1, -1, 0, -1})
    ->Args({540, 960, -1, 0, 0, 0})
    ->Args({540, 960, -1, -1, 512, -1})
    ->Args({540, 960, -1, -1, -1, 0})
    ->Args({540, 960, -1, 2, -1, 0})
    ->Args({1080, 1920, -1, -1, -1, -1})
    ->Args({1080, 1920, 0, -1, -1, -1})
    ->Args({1080, 1920, 1080 * 1920 * 36 / 100, -1, -1, -1})
    ->Args({1080, 1920, -1, -1, -1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
