// Hooks that change the hierarchy while the engine walks it to run hooks: a parent P with
// children A, B and C, where A's hook moves, switches or destroys things. No object is skipped;
// a move waits for the end of the walk; what cannot be done to a dying tree is refused and logged.

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

class Hooked : public Engine::Component {
public:
    Journal* Log = nullptr;
    std::map<std::string, std::function<void()>> Then;  // hook name: what it does after recording

    void Run(const std::string& hook) {
        Log->push_back(GetObject().Name() + ":" + hook);
        if (auto it = Then.find(hook); it != Then.end()) {
            auto action = std::move(it->second);  // once
            Then.erase(it);
            action();
        }
    }
    void Awake() override { Run("Awake"); }
    void OnEnable() override { Run("OnEnable"); }
    void Update() override { Run("Update"); }
    void OnDisable() override { Run("OnDisable"); }
    void OnDestroy() override { Run("OnDestroy"); }
};

Hooked& AddHooked(Engine::SceneObject& o, Journal& log) {
    auto hooked = std::make_unique<Hooked>();
    hooked->Log = &log;
    Hooked& ref = *hooked;
    o.AddComponent(std::move(hooked), Engine::HookMaskOf<Hooked>());
    return ref;
}

bool Has(const Journal& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

struct Family : ::testing::Test {
    Journal log;  // first: the world's teardown still writes to it
    Testing::TestWorld tw;
    Engine::SceneObject* R = nullptr;  // a root elsewhere
    Engine::SceneObject* P = nullptr;
    std::map<std::string, Hooked*> hooks;

    // P starts switched off when active is false, so that switching it on walks A, B and C.
    void Build(bool active) {
        R = &tw->CreateObject("R");
        auto parent = Engine::World::CreateDetached("P");
        parent->SetActive(active);
        for (const char* name : {"A", "B", "C"}) {
            hooks[name] = &AddHooked(parent->CreateChild(name), log);
        }
        P = &tw->Attach(std::move(parent));
        log.clear();
    }
    Engine::SceneObject& Child(const std::string& name) { return hooks.at(name)->GetObject(); }
    void MoveToR(const std::string& name) { Child(name).GetTransform().SetParent(&R->GetTransform()); }
    bool Logged(const std::string& entry) const { return Has(log, entry); }
};

TEST_F(Family, AMoveDuringActivationWaitsAndNoSiblingIsSkipped) {
    Build(false);
    hooks["A"]->Then["Awake"] = [&] {
        MoveToR("A");
        EXPECT_EQ(Child("A").ParentObject(), P) << "the move waits for the walk";
    };
    P->SetActive(true);
    EXPECT_EQ(Child("A").ParentObject(), R) << "and is made before SetActive returns";
    for (const char* name : {"A", "B", "C"}) {
        EXPECT_TRUE(Logged(std::string(name) + ":Awake")) << name;
        EXPECT_TRUE(hooks[name]->IsActiveAndEnabled()) << name;
    }
    log.clear();
    tw.Step();
    EXPECT_EQ(log, (Journal{"A:Update", "B:Update", "C:Update"}));
}

TEST_F(Family, AMoveDuringDeactivationWaitsAndNoSiblingIsSkipped) {
    Build(true);
    hooks["A"]->Then["OnDisable"] = [&] { MoveToR("A"); };
    P->SetActive(false);
    EXPECT_EQ(Child("A").ParentObject(), R);
    EXPECT_TRUE(Logged("B:OnDisable"));
    EXPECT_TRUE(Logged("C:OnDisable"));
    EXPECT_TRUE(hooks["A"]->IsActiveAndEnabled()) << "A now lives under the active R and is on again";
    log.clear();
    tw.Step();
    EXPECT_EQ(log, (Journal{"A:Update"}));
}

TEST_F(Family, SwitchingTheParentBackOnDuringItsDeactivationLeavesEveryChildOn) {
    Build(true);
    tw.Step();
    hooks["A"]->Then["OnDisable"] = [&] { P->SetActive(true); };
    P->SetActive(false);
    EXPECT_TRUE(P->ActiveInHierarchy());
    for (const char* name : {"A", "B", "C"}) {
        EXPECT_TRUE(hooks[name]->IsActiveAndEnabled()) << name;
    }
    log.clear();
    tw.Step();
    // A was switched off and on again, so it now updates last.
    EXPECT_EQ(log, (Journal{"B:Update", "C:Update", "A:Update"}));
}

TEST_F(Family, ADestroyDuringActivationWaitsForTheEndOfTheFrame) {
    Build(false);
    hooks["A"]->Then["Awake"] = [&] { tw->Destroy(Child("B")); };
    P->SetActive(true);
    EXPECT_TRUE(Logged("B:Awake")) << "B works as before until the end of the frame";
    EXPECT_TRUE(Logged("C:Awake"));
    tw.Step();
    EXPECT_TRUE(Logged("B:OnDestroy"));
    EXPECT_EQ(P->ChildCount(), 2u);
}

// The teardown twin: moving out of, into or switching on a tree whose teardown has begun is
// refused with a message, and every object of the tree still gets its last hooks.
TEST_F(Family, MovesAndSwitchesInATreeBeingTornDownAreRefusedAndNoneIsSkipped) {
    Build(true);
    hooks["A"]->Then["OnDestroy"] = [&] {
        MoveToR("A");
        MoveToR("C");
        R->GetTransform().SetParent(&Child("B").GetTransform());
        P->SetActive(false);
        P->SetActive(true);
    };
    tw->Destroy(*P);
    tw.Step();
    for (const char* name : {"A", "B", "C"}) {
        EXPECT_TRUE(Logged(std::string(name) + ":OnDestroy")) << name;
    }
    EXPECT_TRUE(tw.Log().Contains("SetParent: 'A' is being destroyed"));
    EXPECT_TRUE(tw.Log().Contains("SetParent: 'C' is being destroyed"));
    EXPECT_TRUE(tw.Log().Contains("SetParent: 'R' cannot go under 'B', which is being destroyed"));
    EXPECT_TRUE(tw.Log().Contains("SetActive(true) on 'P' refused: it is being destroyed"));
    EXPECT_EQ(R->ParentObject(), nullptr);
    EXPECT_EQ(R->ChildCount(), 0u) << "nothing of the dead tree was moved into the living one";
    log.clear();
    tw.Step();
    EXPECT_TRUE(log.empty()) << "no hook of the dead tree runs again";
}

TEST_F(Family, AChildAttachedUnderATreeBeingTornDownDiesWithItWithoutWaking) {
    Build(true);
    bool attached = false;
    hooks["A"]->Then["OnDestroy"] = [&] {
        auto late = Engine::World::CreateDetached("Late");
        AddHooked(*late, log);
        tw->Attach(std::move(late), &P->GetTransform());
        attached = true;
    };
    tw->Destroy(*P);
    tw.Step();
    ASSERT_TRUE(attached);
    EXPECT_FALSE(Logged("Late:Awake"));
    EXPECT_TRUE(tw.Log().Contains("'Late' was attached under 'P', which is being destroyed"));
}

TEST(SceneClose, ARootAttachedWhileTheSceneClosesGoesWithItWithoutWaking) {
    Journal log;
    Testing::TestWorld tw;
    Engine::SceneObject& first = tw->CreateObject("First");
    Hooked& h = AddHooked(first, log);
    Engine::Scene& scene = *first.GetScene();
    h.Then["OnDestroy"] = [&] {
        auto late = Engine::World::CreateDetached("Late");
        AddHooked(*late, log);
        tw->Attach(std::move(late), nullptr, &scene);
    };
    tw->Shutdown();
    EXPECT_TRUE(Has(log, "First:OnDestroy"));
    EXPECT_FALSE(Has(log, "Late:Awake"));
}

}  // namespace
