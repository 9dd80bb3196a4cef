// The real game on the software rasteriser: level 15 at rest, with its UI, drawn offscreen at a
// phone's 540 x 960 and at a large phone's 1080 x 1920, with the shadow map, multisampling and the
// render scale the main scene asks for. Goal: at most 8 ms a frame at 540 x 960, and at
// 1080 x 1920 within 8 ms at p95. Each run also reports its p95 ("p95_ms"). A scene at rest is
// drawn once and kept by the backend; these runs turn that off, so that every frame draws the
// whole scene, as a frame in which something moves does (the last run leaves it on).
// The other arguments override the content's settings (-1: as content says): the scene's pixel
// budget (0: no limit), the samples, the shadow map's size (0: none), the edge filter (0 off, 1 on;
// on this software renderer it stands in for the samples), and last whether a scene at rest is
// kept (1) or drawn every frame (0). The 1080 x 1920 runs at full
// resolution and at a few budgets show what each render scale costs; the others what the edge
// filter, the multisampling and the shadow map cost. "submit_ms" is the median time to hand a
// frame to the driver (walking the world, building the lists, the driver's vertex work, and on
// the software rasteriser the waits of the passes that read what an earlier one drew: the edge
// filter, the stretch); the rest of a frame is the rasteriser's.

#include "Infrastructure/LoadingCurtain.h"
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
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontLibrary.h"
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

    // settle: step until the level is built and the curtain has lifted; without it the game has
    // only been started.
    LevelSession(int width, int height, bool settle = true) {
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
        // As the window's host does: fonts bake their atlases on a worker as they load.
        FontLibrary* fonts = GameWorld.FindModule<FontLibrary>();
        if (fonts == nullptr) {
            fonts = &GameWorld.AddModule(std::make_unique<FontLibrary>());
        }
        fonts->SetPrepareAtlases(true);
        App::GameSetup::Start(GameWorld);
        if (!settle) {
            return;
        }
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
        WaitForLoads();
        StepAndDraw();
    }
    // What a frame waits for in a benchmark only: the game's loads finish on a worker while frames
    // go on, here they are made to finish first so that every run loads on the same frame.
    void WaitForLoads() {
        if (auto* assets = GameWorld.FindModule<AssetSystem>()) {
            assets->WaitForWorker();
        }
    }
    void StepAndDraw() {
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
        session.Backend->SetKeepsSceneAtRest(state.range(6) != 0);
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
        state.counters["kept"] = session.Backend->LastSceneKept() ? 1 : 0;
    }
}
BENCHMARK(BM_RenderLevel15)
    ->Args({540, 960, -1, -1, -1, -1, 0})
    ->Args({540, 960, -1, 0, -1, 0, 0})
    ->Args({540, 960, -1, -1, 0, -1, 0})
    ->Args({540, 960, -1, 0, 0, 0, 0})
    ->Args({540, 960, -1, -1, 512, -1, 0})
    ->Args({540, 960, -1, -1, -1, 0, 0})
    ->Args({540, 960, -1, 2, -1, 0, 0})
    ->Args({1080, 1920, -1, -1, -1, -1, 0})
    ->Args({1080, 1920, 0, -1, -1, -1, 0})
    ->Args({1080, 1920, 1080 * 1920 * 36 / 100, -1, -1, -1, 0})
    ->Args({1080, 1920, -1, -1, -1, 0, 0})
    ->Args({540, 960, -1, -1, -1, -1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The loading curtain over the start of level 15 at 540 x 960: every frame from the game's start
// until the curtain has lifted, timed whole (the world's step, the draw, the rasteriser), split by
// what the curtain does. "warm_up_ms": the 3D programs compiled and their pipelines built before
// the first frame, as the GL host does when it opens; "first_ms": the start's first frame (the
// overlay's pipeline built at its first draw, the world's first step); "covered_max_ms": the slowest
// frame after it with the curtain opaque (the start-up chain loading under it); "shown_ms": the
// frame the level first shows through it; "fade_max_ms" and "fade_median_ms": the frames of the
// fade that follow, up to the one before the curtain is gone ("lifted_ms": that one, the level's
// own). Goal: every curtain frame under 4 ms. Each iteration is a fresh game on a fresh context,
// so the driver's first draws count too. The arguments: whether the backend keeps a scene at rest
// (1, as the game runs) or draws every frame, and whether the pipelines are warmed up (1, as the
// GL host does).
float CurtainAlpha(World& world) {
    Scene& scene = world.PersistentScene();
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        if (auto* curtain = scene.RootAt(i).GetComponent<Infrastructure::LoadingCurtain>()) {
            const auto* group = curtain->GetObject().GetComponent<CanvasGroup>();
            return group != nullptr ? group->Alpha() : 0.0f;
        }
    }
    return -1.0f;  // not made yet
}

void BM_CurtainFrames(benchmark::State& state) {
    constexpr int Width = 540;
    constexpr int Height = 960;
    std::vector<double> warmUp, first, covered, shown, fade, lifted;
    for (auto _ : state) {
        OffscreenContext gl;
        if (!gl.Open(Width, Height)) {
            state.SkipWithError("no offscreen GL context");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        LevelSession session(Width, Height, /*settle=*/false);
        session.Backend->SetKeepsSceneAtRest(state.range(0) != 0);
        bool levelShown = false;
        for (int frame = 0; frame < 900; ++frame) {
            const float before = CurtainAlpha(session.GameWorld);
            session.WaitForLoads();
            if (frame == 0 && state.range(1) != 0) {  // as the GL host does when it opens
                const auto w0 = std::chrono::steady_clock::now();
                session.Backend->PrepareScenePrograms();
                session.Backend->WarmUpScenePipelines(Width, Height);
                warmUp.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count());
            }
            const auto t0 = std::chrono::steady_clock::now();
            session.StepAndDraw();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            const float after = CurtainAlpha(session.GameWorld);
            if (frame == 0) {
                first.push_back(ms);
            } else if (after >= 1.0f || (before < 0.0f && after < 0.0f)) {
                covered.push_back(ms);
            } else if (!levelShown) {
                shown.push_back(ms);
                levelShown = true;
            } else if (after > 0.0f) {
                fade.push_back(ms);
            } else {
                lifted.push_back(ms);
            }
            if (levelShown && after <= 0.0f) {
                break;
            }
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!levelShown) {
            state.SkipWithError("the curtain never lifted");
            return;
        }
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    auto most = [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
    };
    state.counters["warm_up_ms"] = median(warmUp);
    state.counters["first_ms"] = median(first);
    state.counters["covered_max_ms"] = most(covered);
    state.counters["shown_ms"] = median(shown);
    state.counters["shown_max_ms"] = most(shown);
    state.counters["fade_median_ms"] = median(fade);
    state.counters["fade_max_ms"] = most(fade);
    state.counters["lifted_ms"] = median(lifted);
    state.counters["fade_frames"] =
        static_cast<double>(fade.size()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CurtainFrames)
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
