// Hook order, activation in the hierarchy, component lookup and failures in hooks.

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

// Writes "Tag:hook" for each hook into a journal shared by the recorders of a test, so that order
// can be compared across objects. Log is borrowed and must be set before a hook runs, because
// Record does not test it for null.
class Recorder : public Engine::Component {
public:
    Journal* Log = nullptr;
    std::string Tag;
    std::function<void(Recorder&)> OnUpdate;

    void Record(const char* hook) { Log->push_back(Tag + ":" + hook); }
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override {
        // Recorded before the callback, so the entry is there even when OnUpdate throws.
        Record("Update");
        if (OnUpdate) {
            OnUpdate(*this);
        }
    }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
};

// Configured before it is added: on a live object AddComponent runs Awake and OnEnable at once.
Recorder& AddRecorder(Engine::SceneObject& o, Journal& log, std::string tag) {
    auto recorder = std::make_unique<Recorder>();
    recorder->Log = &log;
    recorder->Tag = std::move(tag);
    // Taken before the move, which leaves the unique_ptr empty. The component itself stays where
    // it is on the heap, so the reference remains good until the component is destroyed.
    Recorder& ref = *recorder;
    o.AddComponent(std::move(recorder), Engine::HookMaskOf<Recorder>());
    return ref;
}

TEST(Lifecycle, HooksRunInOrderOverAnObjectsLife) {
    Journal log;  // declared first: the world's teardown hooks still write to it
    Testing::TestWorld tw;
    Engine::SceneObject& o = tw->CreateObject("A");
    AddRecorder(o, log, "A");
    EXPECT_EQ(log, (Journal{"A:Awake", "A:OnEnable"}));
    tw.Step();
    EXPECT_EQ(log, (Journal{"A:Awake", "A:OnEnable", "A:Start", "A:Update", "A:LateUpdate"}));
    log.clear();
    // Asked for between two frames, so the object still gets a full Update and LateUpdate in the
    // next one before its last hooks.
    tw->Destroy(o);
    EXPECT_TRUE(log.empty()) << "destruction waits for the end of the frame";
    tw.Step();
    EXPECT_EQ(log, (Journal{"A:Update", "A:LateUpdate", "A:OnDisable", "A:OnDestroy"}));
}

TEST(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
    Journal log;  // declared first: the world's teardown hooks still write to it
    Testing::TestWorld tw;
    Engine::SceneObject& spawner = tw->CreateObject("Spawner");
    Recorder& s = AddRecorder(spawner, log, "S");
    // Keeps the second frame from spawning another B.
    bool spawned = false;
    s.OnUpdate = [&](Recorder& self) {
        if (!spawned) {
            spawned = true;
            AddRecorder(self.GetWorld().CreateObject("B"), log, "B");
        }
    };
    tw.Step();
    // B wakes in the middle of S:Update, since creation on a live world runs Awake and OnEnable at
    // once. It has no Start, Update or LateUpdate in this frame.
    EXPECT_EQ(log, (Journal{"S:Awake", "S:OnEnable", "S:Start", "S:Update", "B:Awake", "B:OnEnable",
                            "S:LateUpdate"}));
    log.clear();
    tw.Step();
    // B:Start comes before S:Update although S is older: pending starts run ahead of the updates,
    // not just before the component's own.
    EXPECT_EQ(log, (Journal{"B:Start", "S:Update", "B:Update", "S:LateUpdate", "B:LateUpdate"}));
}

TEST(Lifecycle, DestroyedObjectReadsEmptyOnlyAfterTheFrame) {
    Journal log;  // declared first: the world's teardown hooks still write to it
    Testing::TestWorld tw;
    Engine::SceneObject& victim = tw->CreateObject("Victim");
    Recorder& v = AddRecorder(victim, log, "V");
    Engine::Ref<Engine::SceneObject> objectRef = &victim;
    Engine::Ref<Recorder> componentRef = &v;
    Engine::SceneObject& killer = tw->CreateObject("Killer");
    bool seenAliveAfterDestroy = false;
    AddRecorder(killer, log, "K").OnUpdate = [&](Recorder& self) {
        if (objectRef) {
            self.GetWorld().Destroy(*objectRef);
            // Read right after Destroy and still inside Update. Both references must hold here and
            // be empty once Step has returned, the component's one as well, though only its object
            // was destroyed.
            seenAliveAfterDestroy = objectRef.IsAlive() && componentRef.IsAlive();
        }
    };
    tw.Step();
    EXPECT_TRUE(seenAliveAfterDestroy);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(componentRef.Get(), nullptr);
}

// ActiveSelf is the object's own switch, and ActiveInHierarchy also needs the parents to be on.
// Hooks follow the second: switching P off disables C while C's own switch stays on.
TEST(Lifecycle, ActivationFollowsTheHierarchy) {
    Journal log;  // declared first: the world's teardown hooks still write to it
    Testing::TestWorld tw;
    Engine::SceneObject& parent = tw->CreateObject("P");
    Engine::SceneObject& child = parent.CreateChild("C");
    AddRecorder(child, log, "C");
    tw.Step();
    log.clear();

    parent.SetActive(false);
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(log, (Journal{"C:OnDisable"}));
    tw.Step();
    EXPECT_EQ(log, (Journal{"C:OnDisable"})) << "no Update while inactive";

    // Neither call changes whether the child is active in the hierarchy, first because the parent
    // is off and then because the child is, so no hook is due.
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(log, (Journal{"C:OnDisable"})) << "the child is still off by itself";
    child.SetActive(true);
    EXPECT_EQ(log, (Journal{"C:OnDisable", "C:OnEnable"})) << "Awake runs only once";
}

TEST(Lifecycle, InactiveObjectAwakesWhenFirstActivated) {
    Journal log;  // declared first: the world's teardown hooks still write to it
    Testing::TestWorld tw;
    auto detached = Engine::World::CreateDetached("Sleeper");
    // Switched off while still detached, so that attaching it does not wake it. The recorder can
    // be added beforehand without running a hook.
    detached->SetActive(false);
    Recorder& r = AddRecorder(*detached, log, "Z");
    Engine::SceneObject& o = tw->Attach(std::move(detached));
    tw.Step();
    EXPECT_TRUE(log.empty());
    o.SetActive(true);
    EXPECT_EQ(log, (Journal{"Z:Awake", "Z:OnEnable"}));
    // Disabled after OnEnable but before a frame has run. Start is held back rather than lost:
    // once enabled again, the component gets it in the next frame, and Awake is not repeated.
    r.SetEnabled(false);
    tw.Step();
    EXPECT_EQ(log.back(), "Z:OnDisable") << "a component disabled before its first frame does not start";
    r.SetEnabled(true);
    tw.Step();
    EXPECT_EQ(log, (Journal{"Z:Awake", "Z:OnEnable", "Z:OnDisable", "Z:OnEnable", "Z:Start", "Z:Update",
                            "Z:LateUpdate"}));
}

TEST(Lifecycle, AttachRunsTheStepBeforeHooksFirst) {
    Journal log;  // declared first: the world's teardown hooks still write to it
    Testing::TestWorld tw;
    auto root = Engine::World::CreateDetached("Root");
    AddRecorder(*root, log, "R");
    AddRecorder(root->CreateChild("Kid"), log, "K");
    tw->Attach(std::move(root), nullptr, nullptr,
               [&](Engine::SceneObject& r) { log.push_back("inject:" + r.Name()); });
    // The step runs once, for the attached root and not for the kid, and before the first Awake of
    // the tree. After it the root finishes both of its hooks before the kid begins.
    EXPECT_EQ(log, (Journal{"inject:Root", "R:Awake", "R:OnEnable", "K:Awake", "K:OnEnable"}));
}

// Not derived from Component, so a lookup by this type has to find it through the concrete class
// that implements both.
struct IGreeter {
    virtual ~IGreeter() = default;
    virtual int Greet() = 0;
};
class Greeter final : public Engine::Component, public IGreeter {
public:
    int Greet() override { return 7; }
};

TEST(Lifecycle, ComponentsAreFoundByTypeAndInterfaceOnTheObjectOnly) {
    Testing::TestWorld tw;
    Engine::SceneObject& parent = tw->CreateObject("P");
    Engine::SceneObject& child = parent.CreateChild("C");
    child.AddComponent<Greeter>();
    EXPECT_EQ(parent.GetComponent<IGreeter>(), nullptr);
    ASSERT_NE(child.GetComponent<IGreeter>(), nullptr);
    EXPECT_EQ(child.GetComponent<IGreeter>()->Greet(), 7);
    EXPECT_EQ(child.GetComponent<Greeter>(), child.GetComponent<IGreeter>());
    EXPECT_NE(parent.GetComponentInChildren<IGreeter>(), nullptr);
    // The search upwards begins at the object itself: the Greeter sits on the child, not on the
    // parent.
    EXPECT_EQ(child.GetComponentInParent<Greeter>(), child.GetComponent<Greeter>());

    Engine::Ref<IGreeter> ref = child.GetComponent<IGreeter>();
    EXPECT_TRUE(ref);
    // Destroying the parent takes the child and its component along, which is what empties the
    // reference.
    tw->Destroy(parent);
    tw.Step();
    EXPECT_FALSE(ref) << "an interface reference dies with its component";
}

TEST(Lifecycle, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    Journal log;  // declared first: the world's teardown hooks still write to it
    Testing::TestWorld tw;
    Engine::SceneObject& bad = tw->CreateObject("Grumpy");
    // Throws on each Update. The two G:LateUpdate entries below show that a failed hook neither
    // ends the frame for its component nor switches it off, and F:Update shows that the others go
    // on.
    AddRecorder(bad, log, "G").OnUpdate = [](Recorder&) { throw std::runtime_error("bad tuning"); };
    AddRecorder(tw->CreateObject("Fine"), log, "F");
    tw.Step(2);
    EXPECT_TRUE(tw.Log().Contains("Update", "'Grumpy': bad tuning"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "F:Update"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "G:LateUpdate"), 2);
}

TEST(Lifecycle, DestroyingAComponentLeavesItsObject) {
    Journal log;  // declared first: the world's teardown hooks still write to it
    Testing::TestWorld tw;
    Engine::SceneObject& o = tw->CreateObject("O");
    Recorder& r = AddRecorder(o, log, "R");
    tw.Step();
    // Like an object, the component lives until the end of the next frame. After that Step, r no
    // longer refers to anything and only the object and the journal may be read.
    tw->Destroy(r);
    tw.Step();
    EXPECT_EQ(o.ComponentCount(), 0u);
    EXPECT_EQ(log.back(), "R:OnDestroy");
}

TEST(Lifecycle, NothingLeaksAfterShutdown) {
    // Compared with a starting count rather than zero, since the counter covers the whole process.
    const std::size_t before = Engine::Internal::LiveTrackableCount();
    {
        // The inner scope ends the world before the second count is taken. Locals die in reverse
        // order, so the journal outlives the teardown hooks that write to it.
        Journal log;
        Testing::TestWorld tw;
        for (int i = 0; i < 10; ++i) {
            AddRecorder(tw->CreateObject("O").CreateChild("C"), log, "C");
        }
        tw.Step();
    }
    EXPECT_EQ(Engine::Internal::LiveTrackableCount(), before);
}

}  // namespace
