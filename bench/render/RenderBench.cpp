// The renderer on the software rasteriser: one 540 x 960 frame of 60 lit meshes on a wooden table,
// offscreen. Goal: at most 8 ms a frame, so 60 frames per second hold without a GPU.
// UNROLL_BENCH_SCREENSHOT=file.png writes the scene once, to see what is being measured.

#include "bench/render/OffscreenContext.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlBackend.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace Engine;

constexpr int Width = 540;
constexpr int Height = 960;

using Bench::OffscreenContext;

// A level-like table: rolls of paper standing and lying in a grid, a few boxes and balls.
void BuildScene(World& world) {
    world.CreateScene("Bench");
    SceneObject& camera = world.CreateObject("Camera");
    camera.GetTransform().SetPosition({0, 11, -7});
    camera.GetTransform().LookAt({0, 0, 0.5f});
    camera.AddComponent<Camera>().SetFieldOfView(50.0f);
    SceneObject& sun = world.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<DirectionalLight>();

    // Returns the new renderer so a caller can go on adjusting its material, as the table does
    // with its texture scale.
    auto add = [&](MeshKind kind, Vec3 position, Vec3 euler, Vec3 size, Color color, const char* texture) {
        SceneObject& o = world.CreateObject(ToString(kind));
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetEulerAngles(euler);
        auto& mr = o.AddComponent<MeshRenderer>();
        mr.SetMesh(kind);
        mr.SetSize(size);
        mr.SetColor(color);
        mr.Material().SetTexture(texture);
        return &mr;
    };
    add(MeshKind::Plane, {0, 0, 0}, {0, 0, 0}, {9, 1, 13}, {1, 1, 1, 1}, "wood")
        ->Material()
        .SetTextureScale({3, 4});
    // Starts at 1 because the table is already a mesh. The 7 x 7 grid adds 49 and leaves count at
    // 50, and the last loop adds 10 more, which gives the 60 in the benchmark's name.
    int count = 1;
    const Color tints[] = {{1, 1, 1, 1}, {0.75f, 0.9f, 1, 1}, {1, 0.85f, 0.9f, 1}, {0.85f, 1, 0.85f, 1}};
    for (int row = 0; row < 7 && count < 60; ++row) {
        for (int col = 0; col < 7 && count < 60; ++col, ++count) {
            const Vec3 p(-3.3f + col * 1.1f, 0.0f, -4.5f + row * 1.4f);
            const Color tint = tints[(row + col) % 4];
            // Row 0 gets lying tubes at columns 0, 3 and 6, row 1 at columns 2 and 5; the other
            // cells get standing cylinders.
            if ((row + col) % 3 == 0) {
                add(MeshKind::Tube, p + Vec3(0, 0.45f, 0), {0, 0, 90}, {0.8f, 0.9f, 0.8f}, tint, "paper");
            } else {
                add(MeshKind::Cylinder, p + Vec3(0, 0.45f, 0), {0, 0, 0}, {0.8f, 0.9f, 0.8f}, tint, "paper");
            }
        }
    }
    for (; count < 60; ++count) {
        // Count runs from 50 to 59 here, so x goes from -3.6 to 3.6 in one row at z 5.2, beyond
        // the last grid row at z 3.9. Even counts make boxes, odd ones spheres. If the grid size
        // changes, the 50 must follow it.
        const float x = -3.6f + static_cast<float>(count - 50) * 0.8f;
        if (count % 2 == 0) {
            add(MeshKind::Box, {x, 0.3f, 5.2f}, {0, 20.0f * count, 0}, Vec3(0.6f), {1, 0.8f, 0.4f, 1}, "");
        } else {
            add(MeshKind::Sphere, {x, 0.3f, 5.2f}, {0, 0, 0}, Vec3(0.6f), {1, 0.5f, 0.5f, 1}, "");
        }
    }
}

void BM_RenderFrame60LitMeshes(benchmark::State& state) {
    OffscreenContext gl;
    if (!gl.Open(Width, Height)) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    {
        auto world = std::make_unique<World>();
        Screen::Of(*world).SetSize(Width, Height);
        auto backend = std::make_unique<GlBackend>();
        GlBackend& gl = *backend;
        Renderer& renderer = world->AddModule(std::make_unique<Renderer>(*world, std::move(backend)));
        BuildScene(*world);
        renderer.Render(Width, Height);  // meshes and textures are made on the first frame
        gl.Finish();
        if (const char* shot = std::getenv("UNROLL_BENCH_SCREENSHOT")) {
            std::string error;
            WritePng(gl.ReadPixels(Width, Height), shot, error);
        }
        for (auto _ : state) {
            renderer.Render(Width, Height);
            // The software rasteriser works behind the calls; the frame is done when GL says so.
            gl.Finish();
        }
        state.counters["draws"] = renderer.LastFrameStats().DrawCalls;
        state.counters["shadows"] = renderer.LastFrameStats().ShadowsDrawn;
        world->Shutdown();
    }
}
BENCHMARK(BM_RenderFrame60LitMeshes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
