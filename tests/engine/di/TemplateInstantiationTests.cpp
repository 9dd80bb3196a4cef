// A template loaded from content and copied through a container: injection first, then hooks, and
// the copy's references point at its own objects.

#include "engine/assets/AssetSystem.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/di/Injection.h"
#include "engine/di/TemplateInstantiation.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

struct IPower {
    virtual ~IPower() = default;
    virtual int Volts() = 0;
};
// The odd value can be followed from here through Construct into the "volts 230" entries.
struct Mains final : IPower {
    int Volts() override { return 230; }
};

// Volts starts at 0 and is set by Construct, so the text Awake writes shows whether injection came
// first: "volts 0" would mean the hook ran too early.
class Lamp final : public Engine::Component {
public:
    // Static because the engine creates the lamps and the test has no chance to hand each one a
    // journal. It must be set before any Construct or Awake, which use it unchecked.
    static std::vector<std::string>* Journal;
    Engine::Ref<Engine::SceneObject> _bulb;
    int Volts = 0;
    void Construct(IPower& power) {
        Volts = power.Volts();
        Journal->push_back("Construct " + GetObject().Name());
    }
    void Awake() override {
        Journal->push_back("Awake " + GetObject().Name() + " volts " + std::to_string(Volts));
    }
    // Volts is not visited, so its value in a copy comes from Construct alone.
    void VisitFields(Engine::FieldVisitor& v) override { v.Field("_bulb", _bulb); }
    static void DescribeType(Engine::ComponentType<Lamp>& type) {
        Engine::DI::Injection(type).Method(&Lamp::Construct);
    }
};
std::vector<std::string>* Lamp::Journal = nullptr;

TEST(TemplateInstantiation, InjectsTheCopyBeforeItsHooksAndRemapsItsReferences) {
    std::vector<std::string> journal;
    Lamp::Journal = &journal;
    Testing::TestWorld tw;
    tw->GetApplication().SetContentPath(Testing::FixturesDir() / "di");
    tw->Components().Register<Lamp>("Lamp");
    Engine::AssetSystem& assets = Engine::AssetSystem::AddTo(tw.World());
    auto handle = assets.Load<Engine::Template>("Props/Lamp.prefab");
    // Loading needs both the worker and the world's frames to finish. The limit of 100 rounds
    // turns a stuck load into a failed check instead of a hang.
    for (int i = 0; i < 100 && !handle.IsDone(); ++i) {
        assets.WaitForWorker();
        tw.Step();
    }
    // An ASSERT, since the result is dereferenced below.
    ASSERT_TRUE(handle.Succeeded()) << handle.Error();

    Engine::DI::Container container("Level", nullptr, &tw.World());
    Mains mains;
    container.Bind<IPower>().FromInstance(mains);
    container.Build();
    Engine::SceneObject& lamp = Engine::DI::Instantiate(container, *handle.Result());
    // Both objects are injected before either wakes. The exact match also shows that loading the
    // template ran neither method on it.
    EXPECT_EQ(journal, (std::vector<std::string>{"Construct Lamp", "Construct Bulb", "Awake Lamp volts 230",
                                                 "Awake Bulb volts 230"}));
    // A reference copied as it stood would still point at the template's bulb.
    EXPECT_EQ(lamp.GetComponent<Lamp>()->_bulb.Get(), &lamp.ChildAt(0)) << "the copy refers to its own bulb";

    // Has no parent and no binding for IPower, so the same template that worked above must now
    // fail.
    Engine::DI::Container bare("Bare", nullptr, &tw.World());
    bare.Build();
    journal.clear();
    // Counted after the first lamp was attached, so that lamp does not disturb the comparison.
    const std::size_t roots = tw->ActiveScene()->RootCount();
    EXPECT_THROW(Engine::DI::Instantiate(bare, *handle.Result()), Engine::DI::ResolveError);
    EXPECT_EQ(tw->ActiveScene()->RootCount(), roots) << "nothing is attached when a binding is missing";
    EXPECT_TRUE(journal.empty());
    Lamp::Journal = &journal;
}

}  // namespace
