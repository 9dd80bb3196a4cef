// Bindings, constructor injection, parents, eager creation, disposal and the container's errors.

#include "engine/di/Container.h"
#include "engine/di/IDisposable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Named (not anonymous) so that error messages read like the game's: "Graph::BootstrapState".
namespace Graph {

using Journal = std::vector<std::string>;

// A small start-up graph: the machine needs two states, the states need services, the services
// need the curtain. Every class writes its construction into the journal.
struct Log {
    Journal Lines;
};

class ICurtain {
public:
    // Being virtual makes the class polymorphic, so the real class of an object handed over as
    // ICurtain& can be found at run time.
    virtual ~ICurtain() = default;
};
// Inject lists the constructor's parameter types in order, and the container resolves each one and
// passes it in. Change the list and the constructor together.
class Curtain final : public ICurtain {
public:
    using Inject = Engine::DI::Constructor<Log&>;
    explicit Curtain(Log& log) { log.Lines.push_back("Curtain"); }
};

class ISceneLoader {
public:
    virtual ~ISceneLoader() = default;
    virtual ICurtain& GetCurtain() = 0;
};
class SceneLoader final : public ISceneLoader {
public:
    using Inject = Engine::DI::Constructor<Log&, ICurtain&>;
    // The line is written in the constructor body, when the arguments already exist, so the
    // journal shows dependencies ahead of the classes that use them.
    SceneLoader(Log& log, ICurtain& curtain) : _curtain(&curtain) { log.Lines.push_back("SceneLoader"); }
    ICurtain& GetCurtain() override { return *_curtain; }

private:
    ICurtain* _curtain;
};

class IStaticData {
public:
    virtual ~IStaticData() = default;
};
class StaticData final : public IStaticData {
public:
    using Inject = Engine::DI::Constructor<Log&>;
    explicit StaticData(Log& log) { log.Lines.push_back("StaticData"); }
};

class BootstrapState {
public:
    using Inject = Engine::DI::Constructor<Log&, ISceneLoader&, const IStaticData&>;
    // Takes the static data as const, while LoadLevelState takes it as non-const. Both must
    // resolve to the same binding and the same object.
    BootstrapState(Log& log, ISceneLoader& loader, const IStaticData& data) : Loader(&loader), Data(&data) {
        log.Lines.push_back("BootstrapState");
    }
    ISceneLoader* Loader;
    const IStaticData* Data;
};
class LoadLevelState {
public:
    using Inject = Engine::DI::Constructor<Log&, ISceneLoader&, IStaticData&>;
    LoadLevelState(Log& log, ISceneLoader& loader, IStaticData& data) : Loader(&loader), Data(&data) {
        log.Lines.push_back("LoadLevelState");
    }
    ISceneLoader* Loader;
    IStaticData* Data;
};
class GameStateMachine {
public:
    using Inject = Engine::DI::Constructor<Log&, BootstrapState&, LoadLevelState&>;
    GameStateMachine(Log& log, BootstrapState& boot, LoadLevelState& load) : Boot(&boot), Load(&load) {
        log.Lines.push_back("GameStateMachine");
    }
    BootstrapState* Boot;
    LoadLevelState* Load;
};

// Only records bindings; the objects come later. The log is the caller's own object and has to
// outlive its use by the container. NonLazy on the machine is enough to make the whole graph at
// Build, because everything else is reached through its parameters.
void BindStartup(Engine::DI::Container& c, Log& log) {
    c.Bind<Log>().FromInstance(log);
    c.Bind<ICurtain>().To<Curtain>().AsSingle();
    c.Bind<ISceneLoader>().To<SceneLoader>().AsSingle();
    c.Bind<IStaticData>().To<StaticData>().AsSingle();
    c.Bind<BootstrapState>().AsSingle();
    c.Bind<LoadLevelState>().AsSingle();
    c.Bind<GameStateMachine>().AsSingle().NonLazy();
}

// A disposable that writes down when it is disposed and when it is freed.
class Tracked : public Engine::DI::IDisposable {
public:
    // Keeps a pointer to the journal and writes to it even from the destructor, so a test must
    // declare the journal before whatever owns the object.
    Tracked(Journal& journal, std::string name) : _journal(&journal), _name(std::move(name)) {}
    ~Tracked() override { _journal->push_back("free " + _name); }
    void Dispose() override { _journal->push_back("dispose " + _name); }

private:
    Journal* _journal;
    std::string _name;
};
// Bound as an instance, this carries the test's journal into services that the container
// constructs.
struct JournalRef {
    Journal* Lines;
};
class ServiceA final : public Tracked {
public:
    using Inject = Engine::DI::Constructor<JournalRef&>;
    explicit ServiceA(JournalRef& j) : Tracked(*j.Lines, "A") {}
};
class ServiceB final : public Tracked {
public:
    using Inject = Engine::DI::Constructor<JournalRef&, ServiceA&>;
    // ServiceA is taken but not stored. The parameter is there to make the container build A
    // before B, which fixes the order expected at tear-down.
    ServiceB(JournalRef& j, ServiceA&) : Tracked(*j.Lines, "B") {}
};
class ServiceC final : public Tracked {
public:
    using Inject = Engine::DI::Constructor<JournalRef&>;
    // Needs no other service, so a "C" line in the journal could only mean that a binding was made
    // without being asked for.
    explicit ServiceC(JournalRef& j) : Tracked(*j.Lines, "C") {}
};

class IRunner {
public:
    virtual ~IRunner() = default;
};
// Has no Inject list, so the container makes it with its default constructor. Its two bases are
// separate subobjects, so pointers to them must be cast before they can show whether they belong
// to one Runner.
class Runner final : public IRunner, public Engine::DI::IDisposable {
public:
    int Disposed = 0;
    void Dispose() override { ++Disposed; }
};

class Holder {
public:
    using Inject = Engine::DI::Constructor<Engine::DI::Container&>;
    // Remembers which container was passed in, so a test can tell whether a parent or a child
    // built the object.
    explicit Holder(Engine::DI::Container& c) : Owner(&c) {}
    Engine::DI::Container* Owner;
};

class Eager {
public:
    using Inject = Engine::DI::Constructor<Log&>;
    explicit Eager(Log& log) { log.Lines.push_back("Eager"); }
};
class Eager2 {
public:
    using Inject = Engine::DI::Constructor<Log&>;
    explicit Eager2(Log& log) { log.Lines.push_back("Eager2"); }
};

// Cycles and missing links.
class CycleB;
// The two classes name each other only by reference, so a forward declaration is enough to
// compile; the loop shows up when one is resolved.
class CycleA {
public:
    using Inject = Engine::DI::Constructor<CycleB&>;
    explicit CycleA(CycleB&) {}
};
class CycleB {
public:
    using Inject = Engine::DI::Constructor<CycleA&>;
    explicit CycleB(CycleA&) {}
};
class Flaky {
public:
    using Inject = Engine::DI::Constructor<int&>;
    explicit Flaky(int& failures) {
        // Counts down in the caller's variable, which is bound by reference. Starting from 1, the
        // first construction throws and leaves 0; the second finds 0 > 0 false and succeeds.
        if (failures-- > 0) {
            throw std::runtime_error("not yet");
        }
    }
};

}  // namespace Graph

namespace {

using namespace Graph;
using Engine::DI::BindError;
using Engine::DI::Container;
using Engine::DI::ResolveError;
using ::testing::ElementsAre;

// The message of the ContainerError that f throws; fails the test if it throws none.
template <class E, class F>
std::string MessageOf(F&& f) {
    try {
        // Only E is caught. An exception of another type leaves this function and fails the test
        // by itself.
        f();
    } catch (const E& e) {
        return e.what();
    }
    // Reached only when f returned normally. The failure is recorded without ending the test, and
    // the empty string goes back to the caller's comparison.
    ADD_FAILURE() << "expected an exception";
    return {};
}

TEST(Container, BuildMakesTheWholeGraphOnceInParameterOrderBeforeTheEagerMachine) {
    Log log;
    Container c("Project");
    BindStartup(c, log);
    EXPECT_TRUE(log.Lines.empty()) << "binding makes nothing";
    c.Build();
    // Depth first in parameter order; each service once, though two states ask for it.
    EXPECT_THAT(log.Lines, ElementsAre("Curtain", "SceneLoader", "StaticData", "BootstrapState",
                                       "LoadLevelState", "GameStateMachine"));
    auto& machine = c.Resolve<GameStateMachine>();
    // These compare addresses, not contents: both states and later requests have to share the very
    // same services.
    EXPECT_EQ(machine.Boot, &c.Resolve<BootstrapState>());
    EXPECT_EQ(machine.Boot->Loader, machine.Load->Loader);
    EXPECT_EQ(machine.Boot->Data, machine.Load->Data);
    EXPECT_EQ(&machine.Boot->Loader->GetCurtain(), &c.Resolve<ICurtain>());
    EXPECT_EQ(&c.Resolve<ISceneLoader>(), &c.Resolve<ISceneLoader>());
    EXPECT_EQ(log.Lines.size(), 6u) << "later requests make nothing new";
}

TEST(Container, LazyBindingsWaitForTheirFirstRequest) {
    Log log;
    Container c;
    c.Bind<Log>().FromInstance(log);
    c.Bind<ICurtain>().To<Curtain>();
    c.Bind<IStaticData>().To<StaticData>();
    c.Build();
    EXPECT_TRUE(log.Lines.empty());
    // Makes the one service asked for. The curtain is bound in the same way but leaves no line,
    // since nothing has requested it.
    c.Resolve<IStaticData>();
    EXPECT_THAT(log.Lines, ElementsAre("StaticData"));
}

TEST(Container, EagerBindingsAreMadeInBindingOrderAfterEveryBinding) {
    Log log;
    Container c;
    c.Bind<Eager2>().AsSingle().NonLazy();
    c.Bind<IStaticData>().To<StaticData>().NonLazy();
    c.Bind<Eager>().AsSingle().NonLazy();
    c.Bind<Log>().FromInstance(log);  // bound after the eager ones that need it
    // Construction starts here, with the list of bindings complete. Had NonLazy made Eager2 on its
    // own line, its Log would not have been bound yet.
    c.Build();
    EXPECT_THAT(log.Lines, ElementsAre("Eager2", "StaticData", "Eager"));
}

TEST(Container, OneObjectUnderSeveralContracts) {
    Runner runner;
    Container c;
    c.Bind<IRunner, Engine::DI::IDisposable>().FromInstance(runner);
    EXPECT_EQ(&c.Resolve<IRunner>(), static_cast<IRunner*>(&runner));
    EXPECT_EQ(&c.Resolve<Engine::DI::IDisposable>(), static_cast<Engine::DI::IDisposable*>(&runner));

    // Made by the container: one object serves both contracts.
    Container made;
    made.Bind<IRunner, Engine::DI::IDisposable>().To<Runner>();
    // Casting back down to Runner gives comparable addresses, since the two interface pointers may
    // differ even within one object.
    auto* asRunner = dynamic_cast<Runner*>(&made.Resolve<IRunner>());
    auto* asDisposable = dynamic_cast<Runner*>(&made.Resolve<Engine::DI::IDisposable>());
    ASSERT_NE(asRunner, nullptr);
    EXPECT_EQ(asRunner, asDisposable);
}

TEST(Container, AnInstanceGivenAsOneInterfaceIsCrossCastToTheOthers) {
    Runner runner;
    IRunner& asInterface = runner;
    Container c;
    // The argument's static type is IRunner alone, so the IDisposable side has to be found from
    // the object at run time.
    c.Bind<IRunner, Engine::DI::IDisposable>().FromInstance(&asInterface);
    EXPECT_EQ(&c.Resolve<Engine::DI::IDisposable>(), static_cast<Engine::DI::IDisposable*>(&runner));
}

TEST(Container, EachBindingHoldsItsOwnObject) {
    Container c;
    c.Bind<IRunner>().To<Runner>();
    c.Bind<Engine::DI::IDisposable>().To<Runner>();
    // A dynamic_cast to void* yields the address of the complete object. Two interfaces of one
    // Runner would compare equal here, so a difference proves there are two.
    EXPECT_NE(dynamic_cast<void*>(&c.Resolve<IRunner>()),
              dynamic_cast<void*>(&c.Resolve<Engine::DI::IDisposable>()));
}

TEST(Container, ChildResolvesFromItsParentAndShadowsIt) {
    Log log;
    Container parent("Project");
    BindStartup(parent, log);
    parent.Build();
    Container child("Main", &parent);
    Log childLog;
    child.Bind<Log>().FromInstance(childLog);
    child.Bind<IStaticData>().To<StaticData>();
    child.Build();

    // The child has no binding for the loader, so the request goes up to the parent and returns
    // the parent's object instead of a second one.
    EXPECT_EQ(&child.Resolve<ISceneLoader>(), &parent.Resolve<ISceneLoader>());
    EXPECT_EQ(&child.Resolve<ISceneLoader>(), &child.Resolve<ISceneLoader>());
    EXPECT_NE(&child.Resolve<IStaticData>(), &parent.Resolve<IStaticData>())
        << "the child's own binding wins";
    EXPECT_EQ(&child.Resolve<Log>(), &childLog);
    // HasBinding also looks in the parent. TryResolve returns null for a type that neither
    // container binds, where Resolve would throw.
    EXPECT_TRUE(child.HasBinding<GameStateMachine>());
    EXPECT_EQ(child.TryResolve<Holder>(), nullptr);
}

TEST(Container, TheContainerItselfIsResolvableAndEachClassGetsTheContainerThatHoldsIt) {
    Container parent("Project");
    parent.Bind<Holder>().AsSingle();
    Container child("Main", &parent);
    // Inherits the constructor and the Inject list, so it differs from Holder only in which
    // container it is bound in.
    struct ChildHolder : Holder {
        using Holder::Holder;
    };
    child.Bind<ChildHolder>().AsSingle();
    EXPECT_EQ(&child.Resolve<Container>(), &child);
    EXPECT_EQ(child.Resolve<ChildHolder>().Owner, &child);
    // An object held by the parent is shared by all its children, so it must not receive the
    // container of the child that happened to ask first.
    EXPECT_EQ(child.Resolve<Holder>().Owner, &parent) << "made in the parent, from the parent";
}

TEST(Container, TearDownDisposesNewestFirstOnceEachThenFreesInReverse) {
    Journal journal;
    JournalRef ref{&journal};
    // Owned by the test, not by the container: tear-down disposes it but does not free it, so the
    // expected list has no "free instance".
    Tracked instance(journal, "instance");
    {
        Container c;
        c.Bind<JournalRef>().FromInstance(ref);
        c.Bind<Tracked, Engine::DI::IDisposable>().FromInstance(instance);  // live from the start: oldest
        c.Bind<ServiceA, Engine::DI::IDisposable>().To<ServiceA>();
        c.Bind<ServiceB, Engine::DI::IDisposable>().To<ServiceB>();
        c.Bind<ServiceC, Engine::DI::IDisposable>().To<ServiceC>();  // never asked for: never made
        c.Bind<Engine::DI::IDisposable>().FromInstance(instance);    // the same object again
        c.Resolve<ServiceB>();                                       // makes A, then B
        c.TearDown();
        // The objects went live as instance, A, B, so disposal runs B, A, instance. The instance
        // is bound twice but disposed once, and C, never made, does not appear.
        EXPECT_THAT(journal, ElementsAre("dispose B", "dispose A", "dispose instance", "free B", "free A"));
        c.TearDown();
        EXPECT_EQ(journal.size(), 5u) << "a second tear-down does nothing";
        EXPECT_EQ(MessageOf<ResolveError>([&] { c.Resolve<ServiceA>(); }),
                  "cannot resolve Graph::ServiceA: container 'Container' is torn down");
    }
    EXPECT_EQ(journal.size(), 5u) << "the destructor does not tear down again";
}

// Everything is disposed before anything is freed, children first each time: a disposer, or a
// component's last hook between the two halves, still finds every service alive.
TEST(Container, TearingDownAParentDisposesThenFreesItsChildrenFirst) {
    Journal journal;
    JournalRef ref{&journal};
    Container parent;
    parent.Bind<JournalRef>().FromInstance(ref);
    parent.Bind<ServiceA, Engine::DI::IDisposable>().To<ServiceA>().NonLazy();
    parent.Build();
    // Held by pointer so that the test can destroy it after the parent's tear-down, against the
    // usual order of locals.
    auto child = std::make_unique<Container>("Main", &parent);
    child->Bind<ServiceB, Engine::DI::IDisposable>().To<ServiceB>().NonLazy();
    child->Build();
    // Runs only the first half of a tear-down. The later TearDown goes on to freeing and adds no
    // second dispose lines.
    parent.Dispose();
    EXPECT_THAT(journal, ElementsAre("dispose B", "dispose A"));
    EXPECT_EQ(&child->Resolve<ServiceA>(), &parent.Resolve<ServiceA>()) << "disposed, not freed";
    parent.TearDown();
    EXPECT_THAT(journal, ElementsAre("dispose B", "dispose A", "free B", "free A"));
    EXPECT_TRUE(child->IsTornDown());
    // The link is cut during the parent's tear-down, so the child holds no pointer to a container
    // that may be destroyed before it.
    EXPECT_EQ(child->Parent(), nullptr);
    child.reset();  // outliving the parent's tear-down is fine
}

TEST(Container, AFailedConstructionCanBeRetried) {
    int failures = 1;
    Container c;
    c.Bind<int>().FromInstance(failures);
    c.Bind<Flaky>().AsSingle();
    EXPECT_THROW(c.Resolve<Flaky>(), std::runtime_error);
    Flaky& made = c.Resolve<Flaky>();  // no stale "cycle" from the failed attempt
    EXPECT_EQ(&made, &c.Resolve<Flaky>());
}

// One misuse of the container: Act is run on a new container named 'Project', and the text of the
// error must equal Message in full.
struct ErrorCase {
    const char* Name;
    std::function<void(Container&)> Act;
    std::string Message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ErrorCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.Name;
}

class ContainerErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ContainerErrors, NameTheTypeAndTheChain) {
    Container c("Project");
    try {
        GetParam().Act(c);
        FAIL() << "expected a container error";
    } catch (const Engine::DI::ContainerError& e) {
        // Message is a std::string, so this compares the text and not two pointers.
        EXPECT_EQ(e.what(), GetParam().Message);
    }
}

// The lambdas below capture nothing, so the log they use must live at namespace scope.
Log SharedLog;

INSTANTIATE_TEST_SUITE_P(
    Container, ContainerErrors,
    ::testing::Values(
        ErrorCase{"MissingAtTheTop", [](Container& c) { c.Resolve<ISceneLoader>(); },
                  "no binding for Graph::ISceneLoader in container 'Project'"},
        ErrorCase{"MissingDeepInTheGraph",
                  [](Container& c) {
                      c.Bind<Log>().FromInstance(SharedLog);
                      c.Bind<ICurtain>().To<Curtain>();
                      c.Bind<ISceneLoader>().To<SceneLoader>();
                      c.Bind<BootstrapState>().AsSingle();
                      c.Bind<LoadLevelState>().AsSingle();
                      // IStaticData is left unbound on purpose. Build starts at the machine, goes
                      // into BootstrapState and fails at its third parameter. The chain in the
                      // message lists only classes still being built, so the finished loader and
                      // curtain are not in it.
                      c.Bind<GameStateMachine>().AsSingle().NonLazy();
                      c.Build();
                  },
                  "no binding for Graph::IStaticData while building Graph::GameStateMachine -> "
                  "Graph::BootstrapState in container 'Project'"},
        ErrorCase{"Cycle",
                  [](Container& c) {
                      c.Bind<CycleA>().AsSingle();
                      c.Bind<CycleB>().AsSingle();
                      // CycleA needs CycleB, which needs CycleA while that is still under
                      // construction. Without a check for this the container would recurse until
                      // the stack ran out.
                      c.Resolve<CycleA>();
                  },
                  "cycle: Graph::CycleA -> Graph::CycleB -> Graph::CycleA in container 'Project'"},
        ErrorCase{"BoundTwice",
                  [](Container& c) {
                      c.Bind<IRunner>().To<Runner>();
                      // Reported while binding, with no Build or Resolve needed.
                      c.Bind<IRunner>().To<Runner>();
                  },
                  "Graph::IRunner is bound twice in container 'Project'"},
        ErrorCase{"BoundTwiceInOneBind", [](Container& c) { c.Bind<IRunner, IRunner>(); },
                  "Graph::IRunner is bound twice in container 'Project'"},
        ErrorCase{"TheContainerRebound", [](Container& c) { c.Bind<Container>().FromInstance(c); },
                  "Engine::DI::Container is bound twice in container 'Project'"},
        ErrorCase{"AmbiguousDisposable",
                  [](Container& c) {
                      // Unlike other contracts, IDisposable may be bound several times, as the
                      // tear-down test does. Only asking for it by that type is an error, since no
                      // single object is meant.
                      c.Bind<IRunner, Engine::DI::IDisposable>().To<Runner>();
                      c.Bind<Engine::DI::IDisposable>().To<Runner>();
                      c.Resolve<Engine::DI::IDisposable>();
                  },
                  "Engine::DI::IDisposable is bound 2 times in container 'Project': ask for one of the bound "
                  "classes instead"},
        ErrorCase{
            "Unfinished",
            [](Container& c) {
                // Names a contract but no class or object to serve it. Build reports this, as
                // until then the binding could still be completed.
                c.Bind<IRunner>();
                c.Build();
            },
            "the binding of Graph::IRunner in container 'Project' was never finished: end it with To<C>(), "
            "AsSingle() or FromInstance(object)"},
        ErrorCase{"NullInstance",
                  [](Container& c) {
                      // A typed variable, because a bare nullptr would not say which class the
                      // pointer refers to.
                      ICurtain* missing = nullptr;
                      c.Bind<ICurtain>().FromInstance(missing);
                  },
                  "cannot bind Graph::ICurtain to an instance: the instance is missing (null)"},
        ErrorCase{"InstanceWithoutTheContract",
                  [](Container& c) {
                      Curtain curtain(SharedLog);
                      // Handed over through its interface, yet the message names Graph::Curtain,
                      // so the error has to come from the object's real class.
                      ICurtain& asInterface = curtain;
                      c.Bind<ICurtain, Engine::DI::IDisposable>().FromInstance(asInterface);
                  },
                  "cannot bind Graph::Curtain as Engine::DI::IDisposable: it is not one"},
        ErrorCase{"BindAfterBuild",
                  [](Container& c) {
                      // Even a container with no bindings of its own is closed by Build.
                      c.Build();
                      c.Bind<IRunner>().To<Runner>();
                  },
                  "cannot bind Graph::IRunner: container 'Project' is already built; add bindings in an "
                  "installer"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.Name; });

}  // namespace
