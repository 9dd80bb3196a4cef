// Instantiating content through a container: every component's registered injection methods run
// with resolved arguments, before any creation hook, or nothing is attached at all.

#include "engine/di/Container.h"
#include "engine/di/Injection.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Level {

using Journal = std::vector<std::string>;
Journal* Sink = nullptr;  // set by each test; components write their calls here

class IStaticData {
public:
    virtual ~IStaticData() = default;
};
class StaticData final : public IStaticData {};
class IFactory {
public:
    virtual ~IFactory() = default;
};
class Factory final : public IFactory {};

// Writes each call to the shared journal with its object's name, so the order of injection and
// hooks can be compared as one list. Of its three Construct overloads, two are registered; the int
// one leaves no entry unless code calls it.
class Roll final : public Engine::Component {
public:
    // The explicit argument types pick the overload, since &Roll::Construct alone would be
    // ambiguous between three functions. The order of the Method calls is the order in which the
    // journal expects them to run.
    static void DescribeType(Engine::ComponentType<Roll>& type) {
        Engine::DI::Injection(type)
            .Method<IStaticData&>(&Roll::Construct)
            .Method<const IStaticData&, IFactory&>(&Roll::Construct);
    }
    void Construct(IStaticData& data) {
        Data = &data;
        Write("Construct(data)");
    }
    // Stores the factory but not the data, so Data is known to come from the one-argument
    // overload.
    void Construct(const IStaticData&, IFactory& factory) {
        Factory = &factory;
        Write("Construct(data, factory)");
    }
    void Construct(int level) {
        Write("Construct(" + std::to_string(level) + ")");
    }  // for code, not injected
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }

    IStaticData* Data = nullptr;
    IFactory* Factory = nullptr;

private:
    // Entries read "Row:Awake", object name first. Sink is dereferenced unchecked, so it must
    // point at a journal before a Roll is injected or woken.
    void Write(const std::string& what) { Sink->push_back(GetObject().Name() + ":" + what); }
};

// Registered, with nothing to inject.
class Coin final : public Engine::Component {
public:
    void Awake() override { Sink->push_back(GetObject().Name() + ":Coin.Awake"); }
};

// Has a Construct but its type was never registered: the container cannot know of it.
class Stray final : public Engine::Component {
public:
    static void DescribeType(Engine::ComponentType<Stray>& type) {
        Engine::DI::Injection(type).Method(&Stray::Construct);
    }
    // Would leave an entry if it ran; the exact list expected from the first test has no room for
    // one.
    void Construct(IStaticData&) { Sink->push_back("Stray:Construct"); }
};

// Its factory argument can be resolved, so the failure comes from inside the method, not from
// looking up a binding.
class Faulty final : public Engine::Component {
public:
    static void DescribeType(Engine::ComponentType<Faulty>& type) {
        Engine::DI::Injection(type).Method(&Faulty::Construct);
    }
    void Construct(IFactory&) { throw std::runtime_error("no windows on this level"); }
};

}  // namespace Level

namespace {

using namespace Level;
using Engine::DI::Container;
using ::testing::ElementsAre;

// Two chained containers over one world: project binds the data, its child main binds the factory.
// Roll needs both, so injecting through main has to look in the parent too. Stray is left out of
// the registered types on purpose of its case.
class Injection : public ::testing::Test {
protected:
    Injection() {
        // Set before any component exists, as Roll and Coin write through it as soon as they are
        // called.
        Sink = &journal;
        tw->CreateScene("Main");
        tw->Components().Register<Roll>("Roll");
        tw->Components().Register<Coin>("Coin");
        tw->Components().Register<Faulty>("Faulty");
        project.Bind<IStaticData>().To<StaticData>();
        // Bound in the child, so another child of project cannot see it; the missing-binding test
        // relies on that.
        main.Bind<IFactory>().To<Factory>();
    }
    ~Injection() override { Sink = nullptr; }

    // A detached level: Level (Roll, Coin) > Row (Roll, Stray) > Tip (Roll).
    static std::unique_ptr<Engine::SceneObject> MakeLevel() {
        auto root = Engine::World::CreateDetached("Level");
        root->AddComponent<Roll>();
        root->AddComponent<Coin>();
        Engine::SceneObject& row = root->CreateChild("Row");
        row.AddComponent<Roll>();
        row.AddComponent<Stray>();
        row.CreateChild("Tip").AddComponent<Roll>();
        return root;
    }

    Journal journal;  // first: the world's teardown may still write to it
    Testing::TestWorld tw;
    Container project{"Project", nullptr, &tw.World()};
    // Declared after project because it takes project's address; members are destroyed in reverse
    // order, so the child goes before its parent.
    Container main{"Main", &project};
};

TEST_F(Injection, RunsEveryRegisteredMethodOnceBeforeAnyCreationHookDepthFirst) {
    Engine::SceneObject& level = main.Attach(MakeLevel());
    // All six Construct entries come first, parent before child. Then hooks run component by
    // component: Level's Roll gets Awake and OnEnable before Coin gets its Awake.
    EXPECT_THAT(journal,
                ElementsAre("Level:Construct(data)", "Level:Construct(data, factory)", "Row:Construct(data)",
                            "Row:Construct(data, factory)", "Tip:Construct(data)",
                            "Tip:Construct(data, factory)", "Level:Awake", "Level:OnEnable",
                            "Level:Coin.Awake", "Row:Awake", "Row:OnEnable", "Tip:Awake", "Tip:OnEnable"));
    // Arguments come from both containers: the level sees the scene's bindings and the project's.
    Roll* tip = level.ChildAt(0).ChildAt(0).GetComponent<Roll>();
    // Comparing addresses shows that the binding hands out one shared instance: the object
    // injected at the deepest level is the one a later Resolve returns.
    EXPECT_EQ(tip->Data, &project.Resolve<IStaticData>());
    EXPECT_EQ(tip->Factory, &main.Resolve<IFactory>());
    // With no parent given, the tree lands in the active scene.
    EXPECT_EQ(level.GetScene(), tw->ActiveScene());
}

TEST_F(Injection, AttachesUnderAGivenParent) {
    Engine::SceneObject& table = tw->CreateObject("Table");
    Engine::SceneObject& level = main.Attach(MakeLevel(), &table.GetTransform());
    EXPECT_EQ(level.ParentObject(), &table);
    EXPECT_NE(level.GetComponent<Roll>()->Factory, nullptr);
}

TEST_F(Injection, AMissingBindingAttachesNothingAndNamesTheComponent) {
    // Its parent is project, not main, so the data still resolves and the factory is what fails.
    Container bare{"Bare", &project};  // binds no factory
    Engine::Scene& scene = *tw->ActiveScene();
    const std::size_t roots = scene.RootCount();
    // Taken before MakeLevel builds its tree, so an equal count afterwards means every object of
    // that tree is gone.
    const std::size_t live = Engine::Internal::LiveTrackableCount();
    try {
        bare.Attach(MakeLevel());
        FAIL() << "expected a ResolveError";
    } catch (const Engine::DI::ResolveError& e) {
        // Level's own Roll comes first depth first, so it is the one named, although Row and Tip
        // lack the factory as well.
        EXPECT_STREQ(e.what(),
                     "no binding for Level::IFactory while injecting Roll on 'Level' in container 'Bare'");
    }
    // Roll's first method needs just the data, which could be resolved, yet it has not run either:
    // lookups must fail before the first call is made.
    EXPECT_TRUE(journal.empty()) << "no method and no hook ran";
    EXPECT_EQ(scene.RootCount(), roots);
    EXPECT_EQ(Engine::Internal::LiveTrackableCount(), live) << "the tree was freed";
}

TEST_F(Injection, AFailingMethodIsLoggedAndTheRestOfTheTreeGoesOn) {
    auto root = MakeLevel();
    // Broken sits before Last among the children, so Last is reached after the throw and shows
    // that the walk carried on.
    root->CreateChild("Broken").AddComponent<Faulty>();
    root->CreateChild("Last").AddComponent<Roll>();
    main.Attach(std::move(root));
    EXPECT_TRUE(tw.Log().Contains(
        "Exception in an injection method of Faulty on 'Broken': no windows on this level"));
    EXPECT_THAT(journal, ::testing::Contains("Last:Construct(data, factory)"));
    // The creation hooks still follow for the rest of the tree after an injection method has
    // thrown.
    EXPECT_THAT(journal, ::testing::Contains("Last:Awake"));
}

TEST_F(Injection, InjectIntoServesATreeAlreadyInTheScene) {
    Engine::SceneObject& roll = tw->CreateObject("Loose");
    roll.AddComponent<Roll>();
    // Drops whatever the hooks wrote when Roll was added to an object already in the scene,
    // leaving InjectInto's own calls for the exact match below.
    journal.clear();
    main.InjectInto(roll);
    EXPECT_THAT(journal, ElementsAre("Loose:Construct(data)", "Loose:Construct(data, factory)"));
}

}  // namespace
