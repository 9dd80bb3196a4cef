// The container's hot paths: asking for a shared object that already exists, and instantiating a
// level-sized template with injection into every component.

#include "engine/assets/AssetSystem.h"
#include "engine/di/Container.h"
#include "engine/di/Injection.h"
#include "engine/di/TemplateInstantiation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

// Times two container operations: resolving a service that already exists, and putting a tree of
// components into a world with or without injection. BindServices fills a project container, and a
// child container named Main reaches those services through it. Roll asks for IStaticData while
// Plain asks for nothing, so the two attach benchmarks differ in that request. The tree benchmarks
// destroy each level and step the world with the timer paused, so levels do not pile up between
// passes.
class IStaticData {
public:
    virtual ~IStaticData() = default;
};
class StaticData final : public IStaticData {};
class IProgress {
public:
    virtual ~IProgress() = default;
};
class Progress final : public IProgress {};
class ISceneLoader {
public:
    virtual ~ISceneLoader() = default;
};
class SceneLoader final : public ISceneLoader {};

class Roll final : public Engine::Component {
public:
    // Names Construct as the injection method; the container supplies its IStaticData argument.
    static void DescribeType(Engine::ComponentType<Roll>& type) {
        Engine::DI::Injection(type).Method(&Roll::Construct);
    }
    void Construct(IStaticData& data) { _data = &data; }
    // Borrowed: the roll never deletes it, so the service has to outlive any use of this pointer.
    IStaticData* _data = nullptr;
};
class Plain final : public Engine::Component {};

// Bindings come first and Build last. Of the three services, only IStaticData is requested by the
// code here.
void BindServices(Engine::DI::Container& c) {
    c.Bind<ISceneLoader>().To<SceneLoader>();
    c.Bind<IProgress>().To<Progress>();
    c.Bind<IStaticData>().To<StaticData>();
    c.Build();
}

void BM_ResolveBoundSingleton(benchmark::State& state) {
    Engine::DI::Container c("Project");
    BindServices(c);
    c.Resolve<IStaticData>();  // made once; the benchmark asks for the shared object
    for (auto _ : state) {
        // Taking the address keeps the lookup's result in use, so the compiler cannot drop it as
        // dead work.
        benchmark::DoNotOptimize(&c.Resolve<IStaticData>());
    }
}
BENCHMARK(BM_ResolveBoundSingleton);

// The scene container asking its parent, as a level's components do.
void BM_ResolveFromParent(benchmark::State& state) {
    Engine::DI::Container project("Project");
    BindServices(project);
    // Has no bindings of its own, so the request has to be answered by project.
    Engine::DI::Container main("Main", &project);
    main.Resolve<IStaticData>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(&main.Resolve<IStaticData>());
    }
}
BENCHMARK(BM_ResolveFromParent);

// A level-sized tree: a root and rows of objects under it, one component each.
template <class C>
std::unique_ptr<Engine::SceneObject> MakeTemplate(int objects) {
    auto root = Engine::World::CreateDetached("Level");
    root->AddComponent<C>();
    // Set on the first pass, where i = 1 gives (1 - 1) % 10 == 0, so the last line of the loop
    // never sees null.
    Engine::SceneObject* row = nullptr;
    for (int i = 1; i < objects; ++i) {
        // Every tenth object starts a row and the next nine go under it. For 500 objects that is 1
        // root, 50 rows and 449 rolls, the last row holding 8.
        if ((i - 1) % 10 == 0) {
            row = &root->CreateChild("Row");
            row->AddComponent<C>();
            continue;
        }
        row->CreateChild("Roll").AddComponent<C>();
    }
    return root;
}

template <class C, bool Inject>
void AttachTemplate(benchmark::State& state) {
    Engine::Log::SetLevel(Engine::LogLevel::Warn);
    Engine::World world;
    world.CreateScene("Main");
    world.Components().Register<Roll>("Roll");
    world.Components().Register<Plain>("Plain");
    Engine::DI::Container project("Project", nullptr, &world);
    BindServices(project);
    Engine::DI::Container main("Main", &project);
    const auto n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = MakeTemplate<C>(n);
        state.ResumeTiming();
        // The tree is moved into Attach, which is why each pass builds a new one. This call is the
        // work being timed.
        Engine::SceneObject& level = Inject ? main.Attach(std::move(tree)) : world.Attach(std::move(tree));
        state.PauseTiming();
        world.Destroy(level);
        world.Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
    // Elapsed time / (iterations * n): 500 objects attached in 250 us print as 0.5 us each.
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Injection into every component of a 500-object template, hooks included.
void BM_AttachTemplateWithInjection(benchmark::State& state) {
    AttachTemplate<Roll, true>(state);
}
BENCHMARK(BM_AttachTemplateWithInjection)->Arg(500)->Unit(benchmark::kMicrosecond);

// The same tree put into the world without a container: what injection adds on top.
void BM_AttachTemplateWithoutInjection(benchmark::State& state) {
    AttachTemplate<Plain, false>(state);
}
BENCHMARK(BM_AttachTemplateWithoutInjection)->Arg(500)->Unit(benchmark::kMicrosecond);

// The level factory's path: a 500-object template loaded from its file once, then copied through
// the scene container with injection into its 500 components (copy, injection and hooks timed).
void BM_InstantiateLoadedTemplateWithInjection(benchmark::State& state) {
    Engine::Log::SetLevel(Engine::LogLevel::Warn);
    const auto n = static_cast<int>(state.range(0));
    const auto dir = std::filesystem::temp_directory_path() / "unroll-bench-di";
    std::filesystem::create_directories(dir);
    {
        // Both streams close at the end of this block, so the files are fully written before the
        // asset system loads them.
        std::ofstream catalog(dir / "catalog.json");
        catalog
            << R"({"assets": [{"address": "Level.prefab", "file": "Level.prefab.json", "type": "Template", "id": "b1"}]})";
        std::ofstream level(dir / "Level.prefab.json");
        level << R"({"objects": [{"id": 1, "name": "Level", "components": [{"type": "Roll"}]})";
        // With n = 500 the ids run from 2 to 500, which with the root gives 500 components. These
        // objects all sit directly under the root, not in rows.
        for (int i = 2; i <= n; ++i) {
            level << R"(, {"id": )" << i
                  << R"(, "name": "Roll", "parent": 1, "components": [{"type": "Roll"}]})";
        }
        level << "]}";
    }
    Engine::World world;
    world.CreateScene("Main");
    world.GetApplication().SetContentPath(dir);
    world.Components().Register<Roll>("Roll");
    Engine::AssetSystem& assets = Engine::AssetSystem::AddTo(world);
    auto handle = assets.Load<Engine::Template>("Level.prefab");
    while (!handle.IsDone()) {
        // Waiting for the worker before each step keeps the loop from spinning through frames that
        // have no result to pick up.
        assets.WaitForWorker();
        world.Step(1.0f / 60.0f);
    }
    Engine::DI::Container project("Project", nullptr, &world);
    BindServices(project);
    Engine::DI::Container main("Main", &project, &world);
    main.Build();
    for (auto _ : state) {
        // The loaded template is copied, not consumed, so one load serves every pass.
        Engine::SceneObject& level = Engine::DI::Instantiate(main, *handle.Result());
        state.PauseTiming();
        world.Destroy(level);
        world.Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_InstantiateLoadedTemplateWithInjection)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
