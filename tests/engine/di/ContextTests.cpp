// Contexts: the project container built once from the first scene that carries it, scene
// containers that live with their scenes, and the clean shutdown that tears them all down.

#include "engine/di/Contexts.h"
#include "engine/di/IDisposable.h"
#include "engine/di/Injection.h"
#include "engine/di/MonoInstaller.h"
#include "engine/di/ProjectContext.h"
#include "engine/di/RegisterComponents.h"
#include "engine/di/SceneContext.h"

#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace App {

using Journal = std::vector<std::string>;
// Points at the running fixture's journal. ContextsTest sets it before anything can log and clears
// it after shutdown; the logging constructors, destructors and Dispose methods below write through
// it without a null check, so they may run only in between.
Journal* Sink = nullptr;

class IRunner {
public:
    virtual ~IRunner() = default;
};
// The long-lived routine runner: it learns of the end through Dispose.
class Runner final : public Engine::Component, public IRunner, public Engine::DI::IDisposable {
public:
    Engine::Event<> OnDestroyEvent;
    // Leaves no journal entry of its own. A test sees the runner's end by subscribing to the
    // event.
    void Dispose() override { OnDestroyEvent.Raise(); }
};

class IService {
public:
    virtual ~IService() = default;
};
class Service final : public IService, public Engine::DI::IDisposable {
public:
    Service() { Sink->push_back("Service"); }
    void Dispose() override { Sink->push_back("dispose Service"); }
};

class Machine {
public:
    using Inject = Engine::DI::Constructor<IService&, IRunner&>;
    // Keeps neither argument. Its journal entry matters for its place: both references must exist
    // first, so "Service" comes before "Machine".
    Machine(IService&, IRunner&) { Sink->push_back("Machine"); }
};

class LevelFactory final : public Engine::DI::IDisposable {
public:
    using Inject = Engine::DI::Constructor<IService&, Engine::DI::Container&>;
    // Keeps both addresses so that a test can tell which container supplied them: Owner is
    // compared with the scene's container, Svc with the project's service.
    LevelFactory(IService& service, Engine::DI::Container& container) : Svc(&service), Owner(&container) {
        Sink->push_back("LevelFactory");
    }
    void Dispose() override { Sink->push_back("dispose LevelFactory"); }
    IService* Svc;
    Engine::DI::Container* Owner;
};

class ServicesInstaller final : public Engine::DI::MonoInstaller {
public:
    void InstallBindings(Engine::DI::Container& c) override {
        Sink->push_back("ServicesInstaller");
        // The Runner must already sit on the same object as this installer. Binding it under
        // IDisposable too is what lets the container's teardown reach a component that the
        // container did not create.
        c.Bind<IRunner, Engine::DI::IDisposable>().FromInstance(GetObject().GetComponent<Runner>());
        // Not marked NonLazy: Machine's constructor asks for IService, and that is enough to get
        // Service built along with the project. At shutdown Service is disposed before the runner,
        // the reverse of these two binds.
        c.Bind<IService, Engine::DI::IDisposable>().To<Service>();
    }
};
class StatesInstaller final : public Engine::DI::MonoInstaller {
public:
    // NonLazy, because nothing in these tests resolves Machine; without it the "Machine" entry
    // would not appear as soon as the project is attached.
    void InstallBindings(Engine::DI::Container& c) override { c.Bind<Machine>().AsSingle().NonLazy(); }
};
class GameplayInstaller final : public Engine::DI::MonoInstaller {
public:
    void InstallBindings(Engine::DI::Container& c) override {
        c.Bind<LevelFactory, Engine::DI::IDisposable>().To<LevelFactory>().NonLazy();
    }
};
class DuplicateInstaller final : public Engine::DI::MonoInstaller {
public:
    // One of these in a scene is no clash with the project's own IService, which belongs to
    // another container. Two in the same container are, and that is the failure case below.
    void InstallBindings(Engine::DI::Container& c) override { c.Bind<IService>().To<Service>(); }
};
class NamedInstaller final : public Engine::DI::MonoInstaller {
public:
    std::string Tag;
    // Reads Tag when the installer runs, not when it is added, so a test may set Tag at any time
    // before the object is attached.
    void InstallBindings(Engine::DI::Container&) override { Sink->push_back("install " + Tag); }
};
class IMissing {
public:
    virtual ~IMissing() = default;
};
// No installer here binds IMissing, so building this type has to fail.
class NeedsMissing {
public:
    using Inject = Engine::DI::Constructor<IMissing&>;
    explicit NeedsMissing(IMissing&) {}
};
// A service that a level's component keeps and uses in its last hooks.
class IClock {
public:
    virtual ~IClock() = default;
    virtual void Tell(const std::string& who) = 0;
};
class Clock final : public IClock {
public:
    // Logs the freeing of the object, which is a separate moment from the disposing of a
    // container's services. Clock is not an IDisposable, so this is its one entry at shutdown
    // apart from those its user causes.
    ~Clock() override { Sink->push_back("free Clock"); }
    void Tell(const std::string& who) override { Sink->push_back(who + " uses the clock"); }
};
class ClockInstaller final : public Engine::DI::MonoInstaller {
public:
    void InstallBindings(Engine::DI::Container& c) override { c.Bind<IClock>().To<Clock>(); }
};
class ClockUser final : public Engine::Component {
public:
    static void DescribeType(Engine::ComponentType<ClockUser>& type) {
        // Components are made by AddComponent without constructor arguments, so the dependency
        // comes in through a method named here instead of through an Inject constructor list.
        Engine::DI::Injection(type).Method(&ClockUser::Construct);
    }
    // Stores an address without owning it. The hooks below use it unchecked, so this must run
    // before either of them and the clock must outlive the component.
    void Construct(IClock& clock) { _clock = &clock; }
    void OnDisable() override { _clock->Tell("OnDisable"); }
    void OnDestroy() override { _clock->Tell("OnDestroy"); }

private:
    IClock* _clock = nullptr;
};

class BrokenInstaller final : public Engine::DI::MonoInstaller {
public:
    // NonLazy moves the failure into the building of the container, where the context's Awake
    // reports it, instead of leaving it to some later Resolve.
    void InstallBindings(Engine::DI::Container& c) override { c.Bind<NeedsMissing>().AsSingle().NonLazy(); }
};

}  // namespace App

namespace {

using namespace App;
using Engine::DI::Contexts;
using ::testing::ElementsAre;

class ContextsTest : public ::testing::Test {
protected:
    ContextsTest() {
        Sink = &journal;
        Engine::DI::RegisterComponents(tw->Components());
        tw->Components().Register<ServicesInstaller>("ServicesInstaller");
        tw->Components().Register<DuplicateInstaller>("DuplicateInstaller");
    }
    ~ContextsTest() override {
        // Shutdown runs while Sink is still set, because disposing the services writes to the
        // journal. In tests that shut down themselves this is a second call.
        tw->Shutdown();
        Sink = nullptr;
    }

    // The application-wide context as authored: runner, installers, then the context.
    Engine::SceneObject& AddProject(Engine::Scene& scene) {
        // The object is put together detached, so nothing wakes until Attach. By then the runner
        // and both installers are in place for the context to use, and the container is built
        // before Attach returns.
        auto root = Engine::World::CreateDetached("Project");
        // Holds the Runner from the latest call, so a test that reads it should add the project
        // once.
        runnerHost = &root->AddComponent<Runner>();
        root->AddComponent<ServicesInstaller>();
        root->AddComponent<StatesInstaller>();
        root->AddComponent<Engine::DI::ProjectContext>();
        return tw->Attach(std::move(root), nullptr, &scene);
    }
    // A scene context made the way a scene file makes it: through the registry.
    Engine::SceneObject& AddSceneContext(Engine::Scene& scene) {
        auto root = Engine::World::CreateDetached("Context");
        root->AddComponent<GameplayInstaller>();
        // The name is known because the fixture's constructor called RegisterComponents; the
        // result is used unchecked. The hook mask has to be passed along because Create's result
        // no longer carries the concrete type at compile time.
        const Engine::ComponentTypeInfo* type = tw->Components().Find("SceneContext");
        root->AddComponent(type->Create(), type->HookMask);
        return tw->Attach(std::move(root), nullptr, &scene);
    }
    Contexts& Ctx() { return Contexts::Of(tw.World()); }

    // Declared before the world so that it is destroyed after it: members go in reverse order.
    Journal journal;
    Testing::TestWorld tw;
    Runner* runnerHost = nullptr;
};

TEST_F(ContextsTest, TheProjectIsBuiltOnceAndOutlivesSceneChanges) {
    Engine::SceneObject& project = AddProject(tw->CreateScene("Boot"));
    EXPECT_THAT(journal, ElementsAre("ServicesInstaller", "Service", "Machine"));
    Engine::DI::Container* container = Ctx().Project();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(project.GetScene(), &tw->PersistentScene());

    Engine::Scene& main = tw->ReplaceScenes("Main");
    AddProject(main);  // the same authored object, in the next scene
    // The copy is discarded during the attach or this step; the checks on the log and the root
    // count come after both.
    tw.Step();
    EXPECT_THAT(journal, ElementsAre("ServicesInstaller", "Service", "Machine"))
        << "the copy installs nothing";
    EXPECT_TRUE(tw.Log().Contains("ProjectContext on 'Project' in scene 'Main' discarded"));
    EXPECT_EQ(main.RootCount(), 0u) << "the copy's object is gone";
    EXPECT_EQ(Ctx().Project(), container);
    EXPECT_EQ(project.GetComponent<Engine::DI::ProjectContext>()->GetContainer(), container);
}

TEST_F(ContextsTest, ASceneContainerIsAChildOfTheProjectAndLivesWithItsScene) {
    AddProject(tw->CreateScene("Boot"));
    Engine::Scene& main = tw->ReplaceScenes("Main");
    Engine::SceneObject& context = AddSceneContext(main);
    tw.Step();
    Engine::DI::Container* container = context.GetComponent<Engine::DI::SceneContext>()->GetContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->Parent(), Ctx().Project());
    auto& factory = container->Resolve<LevelFactory>();
    EXPECT_EQ(factory.Owner, container) << "the factory gets the scene's container, not the project's";
    EXPECT_EQ(factory.Svc, &Ctx().Project()->Resolve<IService>());
    EXPECT_EQ(&container->Resolve<IRunner>(), &container->Resolve<IRunner>());

    // Drops the entries from building, so that what follows shows the teardown alone.
    journal.clear();
    tw->ReplaceScenes("Next");
    tw.Step();
    EXPECT_THAT(journal, ElementsAre("dispose LevelFactory"));
    EXPECT_EQ(Ctx().SceneContainerCount(), 0u);
    EXPECT_FALSE(Ctx().Project()->IsTornDown());
}

TEST_F(ContextsTest, ShutdownTearsDownTheSceneContainersThenTheProjectOnce) {
    AddProject(tw->CreateScene("Boot"));
    AddSceneContext(tw->ReplaceScenes("Main"));
    tw.Step();
    int runnerEnds = 0;
    // The handler refers to a local that is gone when the fixture's destructor calls Shutdown
    // again. The event must therefore be raised by the explicit Shutdown below and not a second
    // time, which the count of 1 also checks.
    runnerHost->OnDestroyEvent.Subscribe([&] {
        ++runnerEnds;
        journal.push_back("runner ends");
    });
    journal.clear();
    tw->Shutdown();
    EXPECT_THAT(journal, ElementsAre("dispose LevelFactory", "dispose Service", "runner ends"));
    EXPECT_EQ(runnerEnds, 1);
}

// The containers dispose first, then the scenes go with their hooks, and only then are the
// services freed: a component may use what it was given until its very last hook.
TEST_F(ContextsTest, AtShutdownAComponentUsesItsServiceInItsLastHooksBeforeTheServiceIsFreed) {
    tw->Components().Register<ClockUser>("ClockUser");
    AddProject(tw->CreateScene("Boot"));
    Engine::Scene& main = tw->ReplaceScenes("Main");
    auto contextRoot = Engine::World::CreateDetached("Context");
    contextRoot->AddComponent<GameplayInstaller>();
    contextRoot->AddComponent<ClockInstaller>();
    contextRoot->AddComponent<Engine::DI::SceneContext>();
    Engine::SceneObject& context = tw->Attach(std::move(contextRoot), nullptr, &main);
    tw.Step();
    Engine::DI::Container& container = *context.GetComponent<Engine::DI::SceneContext>()->GetContainer();
    auto level = Engine::World::CreateDetached("Level");
    level->AddComponent<ClockUser>();
    // Attached through the container and not through the world, so that ClockUser gets its clock.
    container.Attach(std::move(level));
    tw.Step();
    journal.clear();
    tw->Shutdown();
    EXPECT_THAT(journal, ElementsAre("dispose LevelFactory", "dispose Service", "OnDisable uses the clock",
                                     "OnDestroy uses the clock", "free Clock"));
}

TEST_F(ContextsTest, ASceneContextThatWakesFirstBuildsTheProjectContextOfItsScene) {
    Engine::Scene& boot = tw->CreateScene("Boot");
    auto root = Engine::World::CreateDetached("Root");
    // Created before the "Project" child so that it wakes first. The expected journal still has
    // the project's three entries ahead of "LevelFactory", which needs the project's IService.
    Engine::SceneObject& first = root->CreateChild("Scene");
    first.AddComponent<GameplayInstaller>();
    first.AddComponent<Engine::DI::SceneContext>();
    Engine::SceneObject& second = root->CreateChild("Project");
    runnerHost = &second.AddComponent<Runner>();
    second.AddComponent<ServicesInstaller>();
    second.AddComponent<StatesInstaller>();
    second.AddComponent<Engine::DI::ProjectContext>();
    tw->Attach(std::move(root), nullptr, &boot);
    EXPECT_THAT(journal, ElementsAre("ServicesInstaller", "Service", "Machine", "LevelFactory"));
    EXPECT_EQ(first.GetComponent<Engine::DI::SceneContext>()->GetContainer()->Parent(), Ctx().Project());
}

TEST_F(ContextsTest, AnAuthoredInstallerListRunsInItsOrderAndOnlyThose) {
    auto root = Engine::World::CreateDetached("Context");
    auto& first = root->AddComponent<NamedInstaller>();
    first.Tag = "added first";
    auto& second = root->CreateChild("Child").AddComponent<NamedInstaller>();
    second.Tag = "added second";
    root->AddComponent<NamedInstaller>().Tag = "not listed";
    // The list reverses the order of adding and reaches into a child object. The third installer
    // sits on the context's own object, yet leaves no entry because it is not listed.
    root->AddComponent<Engine::DI::SceneContext>().SetInstallers({&second, &first});
    tw->Attach(std::move(root), nullptr, &tw->CreateScene("Main"));
    EXPECT_THAT(journal, ElementsAre("install added second", "install added first"));
}

// Author prepares the detached object and its context; Logged is the end of the expected message,
// after the prefix the test adds. Name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct FailureCase {
    const char* Name;
    std::function<void(Engine::SceneObject&, Engine::DI::SceneContext&)> Author;
    std::string Logged;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.Name;
}

class ContextFailures : public ContextsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ContextFailures, AreLoggedAndLeaveNoContainer) {
    AddProject(tw->CreateScene("Boot"));
    Engine::Scene& main = tw->ReplaceScenes("Main");
    auto root = Engine::World::CreateDetached("Context");
    // Made apart from the object because Author needs a reference to it, and added last so that
    // the installers are already there. The attach must return normally: the failure is looked for
    // in the log, not caught here.
    auto context = std::make_unique<Engine::DI::SceneContext>();
    GetParam().Author(*root, *context);
    auto& added = static_cast<Engine::DI::SceneContext&>(
        root->AddComponent(std::move(context), Engine::HookMaskOf<Engine::DI::SceneContext>()));
    tw->Attach(std::move(root), nullptr, &main);
    EXPECT_TRUE(tw.Log().Contains("Exception in Awake of SceneContext on 'Context': " + GetParam().Logged))
        << ::testing::PrintToString(tw.Log().Lines());
    EXPECT_EQ(added.GetContainer(), nullptr);
    EXPECT_EQ(Ctx().SceneContainerCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Contexts, ContextFailures,
    ::testing::Values(
        FailureCase{
            "MissingDependency",
            [](Engine::SceneObject& o, Engine::DI::SceneContext&) { o.AddComponent<BrokenInstaller>(); },
            "no binding for App::IMissing while building App::NeedsMissing in container 'Main'"},
        FailureCase{"BoundTwiceByTwoInstallers",
                    [](Engine::SceneObject& o, Engine::DI::SceneContext&) {
                        o.AddComponent<DuplicateInstaller>();
                        // The second one sits on a child. With no list set, installers on child
                        // objects are gathered too, otherwise there would be no clash.
                        o.CreateChild("Again").AddComponent<DuplicateInstaller>();
                    },
                    "App::IService is bound twice in container 'Main' (first by DuplicateInstaller, again by "
                    "DuplicateInstaller)"},
        FailureCase{"DanglingInstallerReference",
                    [](Engine::SceneObject& o, Engine::DI::SceneContext& context) {
                        // The valid installer takes index 0 and the null entry index 1, hence
                        // "installer 1" in the message.
                        auto& installer = o.AddComponent<GameplayInstaller>();
                        context.SetInstallers({&installer, nullptr});
                    },
                    "installer 1 of SceneContext on 'Context' is missing"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.Name; });

}  // namespace
