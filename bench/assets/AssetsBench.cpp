// The two costs of a level build: reading a 500-object template from its file, and copying 500
// objects out of a template already in memory.

#include "engine/assets/AssetSystem.h"
#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

namespace {

// Shaped like a roll: a few numbers, a vector, a reference to a sibling, a small nested record.
class BenchRoll final : public Engine::Component {
public:
    struct Settings {
        float Speed = 1.0f;
        std::int32_t Frames = 0;
        void VisitFields(Engine::FieldVisitor& v) {
            v.Field("Speed", Speed);
            v.Field("Frames", Frames);
        }
    };
    std::int32_t _startFrame = 0;
    float _height = 0.0f;
    Engine::Vec3 _direction{0, 0, 1};
    Engine::Ref<Engine::SceneObject> _model;
    Settings _settings;
    void VisitFields(Engine::FieldVisitor& v) override {
        v.Field("_startFrame", _startFrame);
        v.Field("_height", _height);
        v.Field("_direction", _direction);
        v.Field("_model", _model);
        v.Field("_settings", _settings);
    }
};

class BenchCollider final : public Engine::Component {
public:
    Engine::Vec3 _size{1, 1, 1};
    bool _isTrigger = false;
    void VisitFields(Engine::FieldVisitor& v) override {
        v.Field("_size", _size);
        v.Field("_isTrigger", _isTrigger);
    }
};

// A level root, a canvas, and 166 rolls, each a roll object with a model child and a collider child:
// 500 objects in all.
std::string LevelJson() {
    std::string s = R"({"objects": [{"id": 1, "name": "Level"}, {"name": "Canvas", "parent": 1})";
    for (int i = 0; i < 166; ++i) {
        const int roll = 10 + i * 3;
        const std::string n = std::to_string(i);
        s += ",\n{\"id\": " + std::to_string(roll) + ", \"name\": \"Roll " + n +
             "\", \"parent\": 1, \"transform\": {\"position\": [" + n +
             ", 0, 1], \"rotation\": [0, 90, 0]}, " +
             "\"components\": [{\"type\": \"BenchRoll\", \"_startFrame\": " + n + ", \"_height\": 0.5, " +
             "\"_direction\": [1, 0, 0], \"_model\": " + std::to_string(roll + 1) +
             ", \"_settings\": {\"Speed\": 2, \"Frames\": 30}}]}";
        s += ",\n{\"id\": " + std::to_string(roll + 1) +
             ", \"name\": \"Model\", \"parent\": " + std::to_string(roll) +
             ", \"transform\": {\"scale\": [1, 1, 2]}}";
        s += ",\n{\"name\": \"Collider\", \"parent\": " + std::to_string(roll) +
             ", \"components\": [{\"type\": \"BenchCollider\", \"_size\": [1, 1, 2], \"_isTrigger\": true}]}";
    }
    return s + "\n]}";
}

struct BenchContent {
    std::filesystem::path Dir;
    BenchContent() {
        std::random_device rd;
        Dir = std::filesystem::temp_directory_path() / ("unroll-bench-assets-" + std::to_string(rd()));
        std::filesystem::create_directories(Dir);
        std::ofstream(Dir / "Level.prefab.json") << LevelJson();
        std::ofstream(Dir / "catalog.json") << R"({"assets": [{"address": "Levels/Level 1.prefab",
            "file": "Level.prefab.json", "type": "Template", "id": "b1"}]})";
    }
    ~BenchContent() {
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }
};

void Register(Engine::World& world) {
    world.Components().Register<BenchRoll>("BenchRoll");
    world.Components().Register<BenchCollider>("BenchCollider");
}

std::shared_ptr<const Engine::Template> LoadLevel(Engine::World& world, Engine::AssetSystem& assets) {
    auto handle = assets.Load<Engine::Template>("Levels/Level 1.prefab");
    while (!handle.IsDone()) {
        std::this_thread::yield();
        world.Step(1.0f / 60.0f);
    }
    if (!handle.Succeeded()) {
        throw std::runtime_error(handle.Error());
    }
    return handle.Result();
}

// Through the real path: the worker reads and parses, the main thread picks the result up. The
// handle is released each time, so every iteration reads the file again.
void BM_LoadTemplate500(benchmark::State& state) {
    BenchContent content;
    Engine::World world;
    Register(world);
    Engine::AssetSystem assets(world, content.Dir);
    std::size_t objects = 0;
    for (auto _ : state) {
        auto tpl = LoadLevel(world, assets);
        objects = tpl->ObjectCount();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadTemplate500)->Unit(benchmark::kMillisecond);

void BM_Instantiate500(benchmark::State& state) {
    BenchContent content;
    Engine::World world;
    Register(world);
    world.CreateScene("Main");
    Engine::AssetSystem assets(world, content.Dir);
    auto tpl = LoadLevel(world, assets);
    for (auto _ : state) {
        Engine::SceneObject& root = tpl->Instantiate(world);
        benchmark::DoNotOptimize(&root);
        state.PauseTiming();
        world.Destroy(root);
        world.Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(tpl->ObjectCount());
}
BENCHMARK(BM_Instantiate500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
