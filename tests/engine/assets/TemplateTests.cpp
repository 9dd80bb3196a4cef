// Templates: every field kind read from JSON, copies with references remapped, the injection step.

#include "AssetTestSupport.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace {

using namespace AssetTests;

// A roll with a child that holds its partner; the roll names the child, the partner, a list of
// points and the roll itself; the partner names the roll back.
const char* const RollTemplate = R"({"objects": [
  {"id": 1, "name": "Roll", "layer": 3,
   "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
   "components": [
     {"type": "Roller", "id": 10,
      "Flag": true, "_startFrame": 42, "Weight": 1.5, "Label": "Level 3",
      "Size": [1, 2], "Offset": [1, 2, 3], "Extra": [1, 2, 3, 4], "Turn": [0, 0, 90],
      "Tint": "#FF000080", "Area": [0, 0, 10, 20],
      "Ease": [{"time": 0, "value": 0, "interpolation": "Linear"}, {"time": 1, "value": 2}],
      "State": "Rolling", "Target": 2, "Buddy": 20, "Points": [2, 1, null], "Weights": [0.5, 1],
      "Settings": {"Speed": 3, "Frames": [4, 5]}, "Stages": [{"Speed": 6}, {"Frames": [7]}],
      "Prefab": "Coin"}]},
  {"id": 2, "name": "Tube", "parent": 1, "active": false, "transform": {"position": [0, 1, 0]},
   "components": [{"type": "Partner", "id": 20, "enabled": false, "Owner": 10}]},
  {"name": "Coin holder", "parent": 1, "components": [{"type": "Roller"}]}
]})";

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes(tw.World());
        // "Coin" has to be in the catalog because the roll names it in its Prefab field; loading
        // the roll loads it too.
        ContentBuilder(tw.TempDir())
            .Asset("Levels/Roll.prefab", "Template", "Levels/Roll.prefab.json", RollTemplate)
            .Asset("Pair", "Template", "Pair.json", R"({"objects": [
                {"id": 1, "name": "Left", "transform": {"position": [1, 0, 0]}, "components": [{"type": "Partner"}]},
                {"name": "Right", "parent": 1, "components": [{"type": "Partner"}]}]})")
            .Asset("Coin", "Template", "Coin.json", R"({"objects": [{"name": "Coin"}]})")
            .WriteCatalog();
        tw->GetApplication().SetContentPath(tw.TempDir());
        assets = &Engine::AssetSystem::AddTo(tw.World());
        // Copies made without a parent go into the active scene, so there has to be one.
        tw->CreateScene("Level");
    }
    // One test points Journal at a vector local to its body, which is gone by now. The reset comes
    // before tw is destroyed along with the Partners in it.
    void TearDown() override { Partner::Journal = nullptr; }

    // GoogleTest's ASSERT macros need a function returning void, so this one uses EXPECT and the
    // callers assert the returned pointer. The handle ends with the function; the shared pointer
    // keeps the template alive for the test.
    std::shared_ptr<const Engine::Template> LoadRoll() {
        auto handle = assets->Load<Engine::Template>("Levels/Roll.prefab");
        EXPECT_TRUE(StepUntil(tw, [&] { return handle.IsDone(); }));
        EXPECT_TRUE(handle.Succeeded()) << handle.Error();
        return handle.Result();
    }

    Testing::TestWorld tw;
    Engine::AssetSystem* assets = nullptr;
};

TEST_F(TemplateTest, ReadsEveryFieldKindAndKeepsDefaultsOfFieldsLeftOut) {
    auto tpl = LoadRoll();
    ASSERT_TRUE(tpl);
    // Roll, Tube and Coin holder; children count as well as the root.
    EXPECT_EQ(tpl->ObjectCount(), 3u);
    const Engine::SceneObject& root = tpl->Root();
    EXPECT_EQ(root.Name(), "Roll");
    EXPECT_EQ(root.Layer(), 3);
    EXPECT_EQ(root.GetTransform().LocalPosition(), Engine::Vec3(1, 2, 3));
    // Angles are compared with a tolerance because they are calculated back from a quaternion.
    EXPECT_NEAR(root.GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(root.GetTransform().LocalScale(), Engine::Vec3(2, 2, 2));

    const auto& r = *root.GetComponent<Roller>();
    EXPECT_TRUE(r.Flag);
    EXPECT_EQ(r._startFrame, 42);
    EXPECT_FLOAT_EQ(r.Weight, 1.5f);
    EXPECT_EQ(r.Label, "Level 3");
    EXPECT_EQ(r.Size, Engine::Vec2(1, 2));
    EXPECT_EQ(r.Offset, Engine::Vec3(1, 2, 3));
    EXPECT_EQ(r.Extra, Engine::Vec4(1, 2, 3, 4));
    EXPECT_NEAR(Engine::QuatToEuler(r.Turn).z, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(r.Tint.R, 1.0f);
    EXPECT_FLOAT_EQ(r.Tint.G, 0.0f);
    // "#FF000080" ends with the alpha part: hex 80 is 128, so alpha is 128/255, about 0.502.
    EXPECT_NEAR(r.Tint.A, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(r.Area, (Engine::Rect{0, 0, 10, 20}));
    ASSERT_EQ(r.Ease.Keys().size(), 2u);
    EXPECT_EQ(r.Ease.Keys()[0].Interpolation, Engine::CurveInterpolation::Linear);
    // The first key is linear, from value 0 at time 0 to value 2 at time 1, so halfway gives 1.
    EXPECT_FLOAT_EQ(r.Ease.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(r.State, Mode::Rolling);
    const Engine::SceneObject& tube = root.ChildAt(0);
    // Id 2 is the Tube, which stands after the roll in the file, so this also covers a reference
    // to an object not yet read.
    EXPECT_EQ(r.Target.Unchecked(), &tube);
    // Ids of components work like those of objects: 20 is the Partner on the Tube, not the Tube
    // itself.
    EXPECT_EQ(r.Buddy.Unchecked(), tube.GetComponent<Partner>());
    // The JSON lists 2, 1 and null. The null stays as an empty entry, so the positions of the
    // others do not shift.
    ASSERT_EQ(r.Points.size(), 3u);
    EXPECT_EQ(r.Points[1].Unchecked(), &root);
    EXPECT_EQ(r.Points[2].Unchecked(), nullptr);
    EXPECT_EQ(r.Weights, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(r.Settings.Speed, 3.0f);
    EXPECT_EQ(r.Settings.Frames, (std::vector<std::int32_t>{4, 5}));
    ASSERT_EQ(r.Stages.size(), 2u);
    EXPECT_FLOAT_EQ(r.Stages[0].Speed, 6.0f);
    EXPECT_FLOAT_EQ(r.Stages[1].Speed, 1.0f);  // left out: the default
    ASSERT_TRUE(r.Prefab);
    EXPECT_EQ(r.Prefab->Root().Name(), "Coin");

    EXPECT_FALSE(tube.ActiveSelf());
    EXPECT_FALSE(tube.GetComponent<Partner>()->Enabled());
    // Closes the circle: the roll names the partner through Buddy, and the partner names the roll
    // through id 10.
    EXPECT_EQ(tube.GetComponent<Partner>()->Owner.Unchecked(), &r);

    // The third object sets nothing: every field keeps the component's own default.
    const auto& bare = *root.ChildAt(1).GetComponent<Roller>();
    // Comparing with a fresh Roller instead of written-out values keeps this test valid when a
    // default changes.
    const Roller defaults;
    EXPECT_EQ(bare._startFrame, defaults._startFrame);
    EXPECT_EQ(bare.Label, defaults.Label);
    EXPECT_EQ(bare.Offset, defaults.Offset);
    EXPECT_EQ(bare.Tint, defaults.Tint);
    EXPECT_TRUE(bare.Points.empty());
    EXPECT_FALSE(bare.Prefab);
}

TEST_F(TemplateTest, EachCopyRefersToItsOwnObjectsAndNotToTheTemplate) {
    auto tpl = LoadRoll();
    ASSERT_TRUE(tpl);
    // Copies come from memory: the file may be gone.
    std::filesystem::remove(tw.TempDir() / "Levels/Roll.prefab.json");

    // Two copies, because one alone could not show references that lead from one copy into the
    // other.
    Engine::SceneObject& a = assets->Instantiate(*tpl);
    Engine::SceneObject& b = assets->Instantiate(*tpl);
    for (Engine::SceneObject* copy : {&a, &b}) {
        ASSERT_EQ(copy->ChildCount(), 2u);
        Engine::SceneObject& tube = copy->ChildAt(0);
        auto* roller = copy->GetComponent<Roller>();
        auto* partner = tube.GetComponent<Partner>();
        ASSERT_NE(roller, nullptr);
        ASSERT_NE(partner, nullptr);
        // A plain copy of the field would still point to the Tube inside the template. Instantiate
        // has to swap it for the object at the same place in this copy.
        EXPECT_EQ(roller->Target.Get(), &tube);
        EXPECT_EQ(roller->Buddy.Get(), partner);
        EXPECT_EQ(roller->Points[0].Get(), &tube);
        // The template's entry names its own root, so here it must name the root of the copy.
        EXPECT_EQ(roller->Points[1].Get(), copy);
        EXPECT_EQ(roller->Points[2].Get(), nullptr);
        EXPECT_EQ(partner->Owner.Get(), roller);
        // Values, placement, flags and asset references come along.
        EXPECT_EQ(roller->_startFrame, 42);
        EXPECT_EQ(roller->Settings.Frames, (std::vector<std::int32_t>{4, 5}));
        EXPECT_EQ(roller->Ease, tpl->Root().GetComponent<Roller>()->Ease);
        // The asset itself is shared, not copied: both sides hold the same pointer.
        EXPECT_EQ(roller->Prefab.Asset, tpl->Root().GetComponent<Roller>()->Prefab.Asset);
        EXPECT_EQ(copy->Layer(), 3);
        EXPECT_EQ(copy->GetTransform().Position(), Engine::Vec3(1, 2, 3));
        EXPECT_FALSE(tube.ActiveSelf());
        EXPECT_FALSE(partner->Enabled());
        EXPECT_EQ(copy->GetScene(), tw->ActiveScene());
    }
    EXPECT_NE(&a, &b);
    EXPECT_NE(a.GetComponent<Roller>()->Target.Get(), b.GetComponent<Roller>()->Target.Get());
}

TEST_F(TemplateTest, AReferenceLeadingOutOfTheTemplateIsCopiedAsItIs) {
    Engine::SceneObject& outside = tw->CreateObject("Table");
    // A detached object belongs to the unique pointer and to no scene, which allows a template to
    // be built in code without any file.
    auto root = Engine::World::CreateDetached("Root");
    Roller& roller = root->AddComponent<Roller>();
    roller.Target = &outside;
    // The raw pointer is taken before root is moved. The move hands over ownership only, so the
    // address stays valid inside the template.
    roller.Points.push_back(root.get());
    // Unique pointers cannot be copied, so the vector is filled by push_back and not from an
    // initializer list.
    std::vector<std::unique_ptr<Engine::SceneObject>> roots;
    roots.push_back(std::move(root));
    const Engine::Template tpl("Built", std::move(roots));

    Engine::SceneObject& copy = assets->Instantiate(tpl);
    // The table is not among the template's objects, so there is nothing to swap it for and the
    // copy refers to the same table. The entry naming the root is remapped as usual.
    EXPECT_EQ(copy.GetComponent<Roller>()->Target.Get(), &outside);
    EXPECT_EQ(copy.GetComponent<Roller>()->Points[0].Get(), &copy);
}

TEST_F(TemplateTest, TheInjectionStepSeesTheWholeCopyBeforeAnyHookAndTheCopyGoesUnderItsParent) {
    auto handle = assets->Load<Engine::Template>("Pair");
    ASSERT_TRUE(StepUntil(tw, [&] { return handle.IsDone(); }));
    ASSERT_TRUE(handle.Succeeded()) << handle.Error();
    std::vector<std::string> journal;
    // Set after the load and before the copy, so the journal holds only what Instantiate causes.
    Partner::Journal = &journal;
    Engine::SceneObject& table = tw->CreateObject("Table");
    table.GetTransform().SetPosition({10, 0, 0});

    Engine::SceneObject& copy =
        assets->Instantiate(*handle.Result(), &table.GetTransform(), [&](Engine::SceneObject& root) {
            // The copy already hangs under its parent when the step runs, so injected code may
            // look upwards as well as down.
            EXPECT_EQ(root.ParentObject(), &table);
            // Both the root and its child are filled in here, in one call for the whole copy.
            for (Engine::SceneObject* o : {&root, &root.ChildAt(0)}) {
                o->GetComponent<Partner>()->Injected = "services for " + o->Name();
            }
            journal.push_back("inject");
        });
    // One injection first, then the hooks object by object, the parent before its child and Awake
    // before OnEnable.
    EXPECT_EQ(journal, (std::vector<std::string>{"inject", "Awake Left", "OnEnable Left", "Awake Right",
                                                 "OnEnable Right"}));
    // Partner notes in Awake what had been injected by then; a step that ran too late would leave
    // this empty.
    EXPECT_EQ(copy.GetComponent<Partner>()->InjectedAtAwake, "services for Left");
    EXPECT_EQ(copy.ChildAt(0).GetComponent<Partner>()->InjectedAtAwake, "services for Right");
    EXPECT_EQ(copy.ParentObject(), &table);
    // The copy keeps its local position below the table: 10 from the table plus 1 from the
    // template gives 11.
    EXPECT_EQ(copy.GetTransform().Position(), Engine::Vec3(11, 0, 0));
    // The template itself ran no hooks.
    EXPECT_TRUE(handle.Result()->Root().GetComponent<Partner>()->InjectedAtAwake.empty());
}

}  // namespace
