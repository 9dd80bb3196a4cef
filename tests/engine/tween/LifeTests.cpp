// Life of tweens: automatic play and removal, kills, kill-all, objects destroyed under a tween,
// callbacks that change the tween list while it is walked, and handles that outlive everything.

#include "tests/engine/tween/TweenFixture.h"

#include <stdexcept>
#include <vector>

namespace {

using namespace Engine;
using namespace Engine::Tween;
using Testing::TweenTest;

// Steps a world frame by frame and checks when tweens end, what they leave behind and which
// completion callbacks run. A tween is made through the world's TweenSystem, advances with each
// step and is dropped once it completes, is killed or loses the object it depends on. Handles only
// refer to tweens, so the tests go on using them after the tween, or even the world, is gone.
// Several callbacks kill or make tweens during the very pass that called them, where the order of
// creation decides who is reached first.
TEST_F(TweenTest, TweensPlayByThemselvesAndAreRemovedWhenDone) {
    auto t = tweens.Move(tr, {1, 0, 0}, 0.5f);
    EXPECT_EQ(&TweenSystem::Of(tw.World()), &tweens);
    EXPECT_EQ(tweens.RunningCount(), 1u);
    tw.Step(2);
    EXPECT_EQ(tr.Position(), Vec3(1, 0, 0));
    EXPECT_FALSE(t.IsAlive());
    EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompleting) {
    bool completed = false;
    auto t = tweens.Move(tr, {4, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    // Two frames are 0.5 s, half of a linear move to 4, so x stands at 2 and must stay there after
    // the kill.
    tw.Step(2);
    t.Kill();
    EXPECT_FALSE(t.IsAlive());
    tw.Step(4);
    EXPECT_FLOAT_EQ(tr.Position().x, 2.0f);
    EXPECT_FALSE(completed);
    // Every call on a dead handle, or on an empty one, is a harmless no-op.
    t.Kill();
    // The callback given to the dead handle must be dropped too, which the last check of completed
    // shows.
    t.SetEase(Ease::InBack).SetDelay(1).SetLoops(3).OnComplete([&] { completed = true; }).LinkTo(obj);
    TweenHandle empty;
    empty.Kill();
    EXPECT_FALSE(empty.IsAlive());
    EXPECT_EQ(empty.Duration(), 0.0f);
    tw.Step();
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, KillingASequenceKillsWhatItHolds) {
    bool called = false;
    auto inner = tweens.Move(tr, {4, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { called = true; });
    // The 2 s interval makes the whole sequence 2 s long, longer than the inner move.
    auto nested = tweens.Sequence().AppendInterval(2.0f);
    auto seq = tweens.Sequence().Append(inner).Join(nested).OnComplete([&] { called = true; });
    tw.Step(2);
    static_cast<TweenHandle&>(seq).Kill();
    EXPECT_FALSE(inner.IsAlive());
    EXPECT_FALSE(nested.IsAlive());
    // Eight more frames pass the end of both the move and the sequence, so a survivor would show
    // itself by moving x or calling back.
    tw.Step(8);
    EXPECT_FLOAT_EQ(tr.Position().x, 2.0f);
    EXPECT_FALSE(called);
}

TEST_F(TweenTest, KillAllCompletesNothing) {
    int calls = 0;
    tweens.Move(tr, {1, 0, 0}, 1).OnComplete([&] { ++calls; });
    tweens.Sequence().AppendInterval(1).OnComplete([&] { ++calls; });
    tweens.Sequence().Append(tweens.Scale(tr, Vec3(2.0f), 1).OnComplete([&] { ++calls; }));
    tw.Step();
    // Taken after one frame, when the move is already under way, so the later comparison shows
    // that killing neither finishes nor rewinds it.
    const Vec3 position = tr.Position();
    tweens.KillAll();
    EXPECT_EQ(tweens.RunningCount(), 0u);
    tw.Step(8);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tr.Position(), position);
}

TEST_F(TweenTest, KillAllInsideACallbackStopsTheRestAndLaterTweensStillRun) {
    std::vector<std::string> calls;
    auto& other = tw->CreateObject("Other").GetTransform();
    // Declared ahead of the callback, which assigns it by reference, so the test can look at the
    // tween made inside.
    TweenHandle made;
    tweens.Sequence().AppendInterval(0.5f).OnComplete([&] {
        calls.push_back("first");
        tweens.KillAll();
        // Made after the kill, in the pass: it lives and starts next frame.
        made = tweens.Move(other, {1, 0, 0}, 0.25f).OnComplete([&] { calls.push_back("made"); });
    });
    // Due in the same pass as the first sequence but made after it, so KillAll reaches it before
    // its own callback can run.
    tweens.Sequence().AppendInterval(0.5f).OnComplete([&] { calls.push_back("second"); });
    tweens.Move(tr, {1, 0, 0}, 1);
    tw.Step(2);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_TRUE(made.IsAlive());
    EXPECT_EQ(other.Position().x, 0.0f);  // not advanced in the pass that made it
    // The new move lasts 0.25 s, so this one frame both starts and completes it.
    tw.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "made"}));
    EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayKillOthersAndThemselves) {
    std::vector<std::string> calls;
    // Both handles exist before the lambda that captures them by reference; by the time it runs,
    // each has been assigned its tween. A capture by value would hold empty handles.
    TweenHandle victim;
    TweenHandle self;
    self = tweens.Sequence().AppendInterval(0.25f).OnComplete([&] {
        calls.push_back("self");
        self.Kill();    // already completed: nothing happens
        victim.Kill();  // would have completed in this same pass
    });
    victim = tweens.Sequence().AppendInterval(0.25f).OnComplete([&] { calls.push_back("victim"); });
    tw.Step(3);
    EXPECT_EQ(calls, std::vector<std::string>{"self"});
}

TEST_F(TweenTest, CallbackOfATweenInASequenceMayKillTheSequence) {
    std::vector<std::string> calls;
    // The sequence needs a named handle first, because the inner callback has to kill it from
    // within.
    SequenceHandle seq = tweens.Sequence();
    seq.Append(tweens.Sequence().AppendInterval(0.25f).OnComplete([&] {
        calls.push_back("inner");
        seq.Kill();
    }));
    // Joined at the same start and equally long, so it falls due in the same frame as the inner
    // one. Killing the parent from the first callback must stop both this callback and the
    // parent's own.
    seq.Join(tweens.Sequence().AppendInterval(0.25f).OnComplete([&] { calls.push_back("sibling"); }));
    seq.OnComplete([&] { calls.push_back("sequence"); });
    tw.Step(2);
    EXPECT_EQ(calls, std::vector<std::string>{"inner"});
}

TEST_F(TweenTest, CallbacksMakingManyTweensLoseNone) {
    // Enough new tweens in one callback to grow the store while its pass is under way.
    int completed = 0;
    tweens.Sequence().OnComplete([&] {
        for (int i = 0; i < 3000; ++i) {
            tweens.Sequence().AppendInterval(0.25f).OnComplete([&] { ++completed; });
        }
    });
    tweens.Move(tr, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
    tw.Step();
    // The empty sequence is already gone, leaving 3000 new ones and the move. Had the new 0.25 s
    // intervals been advanced in the pass that made them, they would have completed here.
    EXPECT_EQ(tweens.RunningCount(), 3001u);
    tw.Step();
    EXPECT_EQ(completed, 3000);
    EXPECT_FLOAT_EQ(tr.Position().x, 1.0f);
}

TEST_F(TweenTest, LinkedSequenceDiesSilentlyWithItsObject) {
    auto& coin = tw->CreateObject("Coin");
    bool completed = false;
    auto seq = tweens.Sequence();
    // Moves the fixture's own target, not the coin, so the link alone can end this sequence.
    seq.Append(tweens.Move(tr, {4, 0, 0}, 1).SetEase(Ease::Linear));
    seq.OnComplete([&] { completed = true; }).LinkTo(coin);
    tw.Step();
    tw->Destroy(coin);
    // The coin still exists while this frame's tweens advance, so x goes from 1 to 2 before the
    // sequence dies.
    tw.Step();  // the object goes at the end of this frame
    tw.Step(4);
    EXPECT_FALSE(seq.IsAlive());
    EXPECT_FALSE(completed);
    EXPECT_FLOAT_EQ(tr.Position().x, 2.0f);
}

TEST_F(TweenTest, TweenOfADestroyedObjectStopsTouchingIt) {
    auto& coin = tw->CreateObject("Coin");
    bool completed = false;
    bool sequenceCompleted = false;
    auto t = tweens.Move(coin.GetTransform(), {1, 0, 0}, 1).OnComplete([&] { completed = true; });
    auto scale = tweens.Scale(coin.GetTransform(), Vec3(0.0f), 1).OnComplete([&] { completed = true; });
    auto seq = tweens.Sequence().Append(scale).OnComplete([&] { sequenceCompleted = true; });
    tw.Step();
    tw->Destroy(coin);
    // This brings the time to 0.75 s, short of the sequence's 1 s, so it is still alive below; the
    // next two frames pass its end.
    tw.Step(2);  // the sanitizer build proves no freed transform is touched
    EXPECT_FALSE(t.IsAlive());
    EXPECT_FALSE(scale.IsAlive());
    // The sequence itself is tied to nothing: it plays its timeline out without the dead tween.
    EXPECT_TRUE(seq.IsAlive());
    tw.Step(2);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(sequenceCompleted);
}

TEST_F(TweenTest, LinkToAnEmptyRefKillsAtOnce) {
    bool completed = false;
    // Without the link, the one frame stepped below would have moved x off 0.
    auto t = tweens.Move(tr, {1, 0, 0}, 1).LinkTo(Ref<SceneObject>()).OnComplete([&] { completed = true; });
    tw.Step();
    EXPECT_FALSE(t.IsAlive());
    EXPECT_EQ(tr.Position(), Vec3(0.0f));
    EXPECT_FALSE(completed);
}

// Has no tie to Component, so a tween made through this interface cannot tell from the static type
// that its target may be destroyed. The virtual functions make the type polymorphic, which a
// run-time cast from it requires.
class IFadable {
public:
    virtual ~IFadable() = default;
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float a) = 0;
};

class Panel final : public Component, public IFadable {
public:
    float Alpha() const override { return _alpha; }
    void SetAlpha(float a) override { _alpha = a; }

private:
    float _alpha = 1.0f;
};

TEST_F(TweenTest, FadeOfADestroyedComponentDiesWithIt) {
    auto& panel = obj.AddComponent<Panel>();
    auto& other = tw->CreateObject("Other").AddComponent<Panel>();
    // Ten-second fades far outlast the five frames stepped here, so only the destruction can end
    // them.
    auto direct = tweens.Fade(panel, 0.0f, 10);
    auto viaInterface = tweens.Fade(static_cast<IFadable&>(other), 0.0f, 10);
    tw.Step();
    // Removes the component alone; its object lives on, so the fade has to follow the component's
    // life.
    tw->Destroy(panel);
    tw->Destroy(other);
    tw.Step(4);
    EXPECT_FALSE(direct.IsAlive());
    EXPECT_FALSE(viaInterface.IsAlive());
}

TEST_F(TweenTest, SetterThatThrowsIsLoggedAndKilled) {
    int sets = 0;
    auto t = tweens.To<Vec3>([] { return Vec3(0.0f); },
                             [&](Vec3) {
                                 ++sets;
                                 throw std::runtime_error("no material");
                             },
                             Vec3(1.0f), 1);
    // Three frames but a single set: the first throw ends the tween, so the log is not filled
    // again every frame.
    tw.Step(3);
    EXPECT_EQ(sets, 1);
    EXPECT_FALSE(t.IsAlive());
    EXPECT_TRUE(tw.Log().Contains("setter", "no material"));
}

TEST_F(TweenTest, CallbackThatThrowsIsLoggedAndTheFrameGoesOn) {
    bool secondRan = false;
    // Empty sequences complete at their first advance, so both callbacks fall in one pass, the
    // throwing one first.
    tweens.Sequence().OnComplete([] { throw std::runtime_error("bad window"); });
    tweens.Sequence().OnComplete([&] { secondRan = true; });
    tw.Step();
    EXPECT_TRUE(secondRan);
    EXPECT_TRUE(tw.Log().Contains("completion callback", "bad window"));
}

TEST(TweenLife, HandlesOutliveTheirWorld) {
    // Lives outside the block, so the world and its tween system are destroyed first and the calls
    // after it must not reach into them.
    TweenHandle t;
    {
        Testing::TestWorld tw;
        auto& o = tw->CreateObject("O");
        t = TweenSystem::Of(tw.World()).Move(o.GetTransform(), {1, 0, 0}, 1);
        EXPECT_TRUE(t.IsAlive());
    }
    EXPECT_FALSE(t.IsAlive());
    t.Kill();
    t.SetEase(Ease::Linear);
}

TEST(TweenLife, HandleOfAFreedSlotDoesNotNameTheTweenThatReusesIt) {
    Testing::TestWorld tw;
    auto& tweens = TweenSystem::Of(tw.World());
    auto old = tweens.Sequence();
    tw.Step();  // completes and frees its slot
    // Takes up the slot just freed, so a handle that knew only the slot's position would now name
    // this sequence.
    auto fresh = tweens.Sequence().AppendInterval(5);
    EXPECT_FALSE(old.IsAlive());
    static_cast<TweenHandle&>(old).Kill();
    EXPECT_TRUE(fresh.IsAlive());
}

}  // namespace
