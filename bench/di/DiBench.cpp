// The container's hot paths: asking for a shared object that already exists, and instantiating a
// level-sized template with injection into every component.

#include "engine/di/Container.h"
#include "engine/di/Injection.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace {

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
    static void DescribeType(Engine::ComponentType<Roll>& type) {
        Engine::DI::Injection(type).Method(&Roll::Construct);
    }
    void Construct(IStaticData& data) { _data = &data; }
    IStaticData* _data = nullptr;
};
class Plain final : public Engine::Component {};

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
        benchmark::DoNotOptimize(&c.Resolve<IStaticData>());
    }
}
BENCHMARK(BM_ResolveBoundSingleton);

// The scene container asking its parent, as a level's components do.
void BM_ResolveFromParent(benchmark::State& state) {
    Engine::DI::Container project("Project");
    BindServices(project);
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
    Engine::SceneObject* row = nullptr;
    for (int i = 1; i < objects; ++i) {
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
        Engine::SceneObject& level = Inject ? main.Attach(std::move(tree)) : world.Attach(std::move(tree));
        state.PauseTiming();
        world.Destroy(level);
        world.Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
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

}  // namespace

BENCHMARK_MAIN();
