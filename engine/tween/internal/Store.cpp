/*
 * Owns the tween nodes and plays them. Advance walks the root list and gives each live root its
 * new time through Goto, which reads the start value once, works out the loop and then either
 * applies a value or renders a sequence, whose children go through Goto again. Kill and Finish
 * only set flags; Compact frees the nodes after the pass, so references held further up the call
 * stack stay valid while callbacks run. A node added to a sequence stays in the root list until
 * then, which is why walks over the roots also test Parent.
 */
#include "engine/tween/internal/Store.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>
#include <limits>

namespace Engine::Tween::Internal {

namespace {

// Frame times summed in floats miss whole seconds by a rounding error (60 x 1/60 is not exactly 1);
// a tween that is this close to its end has ended.
constexpr float EndTolerance = 1e-5f;

// NaN also gives 0, since the comparison is then false.
float NonNegative(float seconds) {
    return seconds > 0.0f ? seconds : 0.0f;
}

Vec3 Xyz(const Vec4& v) {
    return Vec3(v.x, v.y, v.z);
}
// The Quat constructor takes w first, while the Vec4 holds it last.
Quat AsQuat(const Vec4& v) {
    return Quat(v.w, v.x, v.y, v.z);
}

}  // namespace

// Inserted at 1 with a delay of 0.5, a duration of 2 and 3 loops, a child ends at 1 + 0.5 + 6 =
// 7.5. The delay counts once, not per loop.
float EndOf(const Node& child) {
    return child.InsertTime + child.Delay + child.Duration * static_cast<float>(std::max(child.Loops, 1));
}

// Intervals can outlast the children: with IntervalsEnd at 3 and the last child ending at 2.5, the
// span is 3.
float SpanOf(const Node& sequence) {
    float span = sequence.IntervalsEnd;
    for (const Node* c : sequence.Children) {
        span = std::max(span, EndOf(*c));
    }
    return span;
}

Store::Store() = default;
Store::~Store() = default;

// Nodes live in fixed-size chunks that are not moved when another is added, so the raw pointers in
// the root list, Parent and Children stay good. A reused slot comes back from Free with its Index
// and raised Generation already in place; only a new slot needs its Index written.
Node& Store::Create(Kind kind, float duration) {
    std::uint32_t index = 0;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = _nextIndex++;
        if ((index >> ChunkBits) >= _chunks.size()) {
            _chunks.push_back(std::make_unique<Node[]>(ChunkSize));
        }
        At(index).Index = index;
    }
    Node& n = At(index);
    n.InUse = true;
    n.Type = kind;
    n.Duration = NonNegative(duration);
    _roots.push_back(&n);
    return n;
}

// The index is checked first, because a slot that was not yet handed out may have no chunk. A
// generation mismatch means the slot was freed since the handle was made.
Node* Store::FindAny(std::uint32_t index, std::uint32_t generation) {
    if (index >= _nextIndex) {
        return nullptr;
    }
    Node& n = At(index);
    return n.InUse && n.Generation == generation ? &n : nullptr;
}

Node* Store::Find(std::uint32_t index, std::uint32_t generation) {
    Node* n = FindAny(index, generation);
    return n != nullptr && n->Alive() ? n : nullptr;
}

// Marks the whole subtree but frees nothing, so it can be called from a callback while Goto is
// still working on the same node.
void Store::Kill(Node& node) {
    node.Killed = true;
    for (Node* c : node.Children) {
        Kill(*c);
    }
    _needsCompaction = true;
}

void Store::KillAll() {
    for (Node* r : _roots) {
        if (r->InUse) {
            Kill(*r);
        }
    }
}

// Checks come before linking, so a refused child keeps its place and plays on by itself.
bool Store::Add(Node& sequence, Node& child, float atTime) {
    if (sequence.Started || sequence.Elapsed > 0.0f) {
        Log::Error(
            "Tween sequence: cannot add to a sequence that is already playing; build it in the frame it is "
            "made");
        return false;
    }
    if (&child == &sequence) {
        Log::Error("Tween sequence: a sequence cannot hold itself");
        return false;
    }
    // If A holds B, adding A to B climbs from B to A and stops here. A cycle would make Kill, Free
    // and Respan run without end.
    for (const Node* p = sequence.Parent; p != nullptr; p = p->Parent) {
        if (p == &child) {
            Log::Error("Tween sequence: a sequence cannot hold one of the sequences that hold it");
            return false;
        }
    }
    if (child.Parent != nullptr) {
        Log::Error("Tween sequence: the tween already belongs to a sequence");
        return false;
    }
    if (child.Started || child.Elapsed > 0.0f) {
        Log::Error("Tween sequence: the tween is already playing; add tweens in the frame they are made");
        return false;
    }
    if (child.Loops < 0) {
        Log::Error(
            "Tween sequence: a tween that loops without end cannot be part of a sequence; it plays once");
        child.Loops = 1;
    }
    child.Parent = &sequence;
    child.InsertTime = NonNegative(atTime);
    // upper_bound places a child behind those with the same time: adding at 1 to starts of 0, 1
    // and 2 gives third place. Tweens that start together thus run in the order they were added.
    const auto at = std::upper_bound(sequence.Children.begin(), sequence.Children.end(), child.InsertTime,
                                     [](float time, const Node* c) { return time < c->InsertTime; });
    sequence.Children.insert(at, &child);
    sequence.LastAddedTime = child.InsertTime;
    _needsCompaction = true;  // the child leaves the list of roots
    Respan(sequence);
    return true;
}

void Store::AddInterval(Node& sequence, float seconds) {
    if (sequence.Started || sequence.Elapsed > 0.0f) {
        Log::Error("Tween sequence: cannot add an interval to a sequence that is already playing");
        return;
    }
    // The interval starts at the present end of the sequence: with Duration 2, adding 0.5 puts
    // IntervalsEnd at 2.5, and Respan makes that the new Duration.
    const float start = sequence.Duration;
    sequence.LastAddedTime = start;
    sequence.IntervalsEnd = std::max(sequence.IntervalsEnd, start + NonNegative(seconds));
    Respan(sequence);
}

void Store::Respan(Node& node) {
    // Goes from the inside out, because each outer span is computed from the Duration just written
    // to the inner sequence.
    for (Node* s = node.Type == Kind::Sequence ? &node : node.Parent; s != nullptr; s = s->Parent) {
        s->Duration = SpanOf(*s);
    }
}

bool Store::LinksAlive(const Node& node) const {
    return (!node.HasTarget || node.Target.IsAlive()) && (!node.HasLink || node.Link.IsAlive());
}

void Store::Advance(float scaledDelta, float unscaledDelta) {
    assert(!_advancing && "TweenSystem::Advance called from inside a tween callback");
    _advancing = true;
    // Tweens made by callbacks of this pass land behind the count and start next frame.
    const std::size_t count = _roots.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Read by index every time: a callback that makes a tween appends to the list and may
        // reallocate it, which would break an iterator.
        Node& node = *_roots[i];
        // A child added since the last Compact is still listed here; its sequence drives it, so
        // advancing it here too would run it twice.
        if (!node.Alive() || node.Parent != nullptr) {
            continue;
        }
        const float dt = node.Clock == UpdateTime::Scaled ? scaledDelta : unscaledDelta;
        Goto(node, node.Elapsed + dt);
    }
    _advancing = false;
    if (_needsCompaction) {
        Compact();
    }
}

// The time is counted on the node's own clock, delay included. For a root it is the summed frame
// time, for a child the sequence's local time less InsertTime.
void Store::Goto(Node& n, float time) {
    n.Elapsed = time;
    if (!LinksAlive(n)) {
        Kill(n);  // its object is gone: it dies silently, never touching the object again
        return;
    }
    if (time < n.Delay) {
        return;
    }
    const float active = time - n.Delay;
    if (!n.Started) {
        n.Started = true;
        // ResetForLoop clears Started but not FromRead, so later loops of a sequence reuse the
        // first start values.
        if (!n.FromRead) {
            n.FromRead = true;
            ReadStart(n);
            if (n.Killed) {
                return;
            }
        }
    }

    const float d = n.Duration;
    int loop = 0;
    float local = 0.0f;
    bool done = false;
    // Catches zero length before the divisions below; such a node is done at once, whatever its
    // loop count.
    if (d <= 0.0f) {
        done = true;
    } else if (n.Loops < 0) {
        // With d = 2 and active = 5, loop is 2 and local is 1.
        loop = static_cast<int>(active / d);
        local = active - static_cast<float>(loop) * d;
    } else if (active >= d * static_cast<float>(n.Loops) - EndTolerance) {
        // With d = 2 and 3 loops this is reached at just under 6 seconds. Setting local to d puts
        // the last step exactly at the end of the loop.
        done = true;
        loop = n.Loops - 1;
        local = d;
    } else {
        loop = std::min(static_cast<int>(active / d), n.Loops - 1);
        local = active - static_cast<float>(loop) * d;
    }

    if (loop > n.LoopIndex) {
        if (n.Type == Kind::Sequence) {
            // Play out the loop that ended so its tweens complete, then rewind them to the start
            // values they read the first time.
            RenderSequence(n, d);
            // A completion callback run by the children may have killed this sequence.
            if (n.Killed) {
                return;
            }
            ResetForLoop(n);
        }
        n.LoopIndex = loop;
        if (n.Loops < 0) {
            // Endless: keep the clock within one loop so that floats never lose the frame time.
            n.LoopIndex = 0;
            // With a delay of 1 and d = 2, an Elapsed of 3.5 gives active 2.5 and local 0.5, so
            // the clock goes back to 1.5: past the delay, which is therefore not waited for again.
            n.Elapsed = n.Delay + local;
        }
    }

    if (n.Type == Kind::Sequence) {
        RenderSequence(n, local);
    } else {
        Apply(n, local);
    }
    if (n.Killed) {
        return;
    }
    // Comes after the last value is applied, so the completion callback sees the end state; a node
    // killed on the way has already returned and does not complete.
    if (done) {
        Finish(n);
    }
}

void Store::ReadStart(Node& n) {
    Transform* tr = n.TargetTransform;
    switch (n.Type) {
        case Kind::Position:
        case Kind::Jump:
            n.From = Vec4(tr->Position(), 0.0f);
            break;
        case Kind::LocalPosition:
            n.From = Vec4(tr->LocalPosition(), 0.0f);
            break;
        case Kind::LocalScale:
            n.From = Vec4(tr->LocalScale(), 0.0f);
            break;
        case Kind::Rotation: {
            const Quat q = tr->Rotation();
            n.From = Vec4(q.x, q.y, q.z, q.w);
            break;
        }
        case Kind::LocalRotation: {
            const Quat q = tr->LocalRotation();
            n.From = Vec4(q.x, q.y, q.z, q.w);
            break;
        }
        case Kind::RotationEuler:
            n.From = Vec4(tr->EulerAngles(), 0.0f);
            break;
        case Kind::LocalRotationEuler:
            n.From = Vec4(tr->LocalEulerAngles(), 0.0f);
            break;
        case Kind::Generic:
            try {
                // This runs caller code, so an exception is turned into a kill; Goto tests Killed
                // right after and never applies a value without a start.
                n.From = n.Extra->Get();
            } catch (const std::exception& e) {
                Log::Error("Exception in a tween's getter: {}; the tween is killed", e.what());
                Kill(n);
            }
            break;
        case Kind::Sequence:
            break;
    }
}

void Store::Apply(Node& n, float local) {
    // A zero duration counts as fully played, which puts the value at its end in one step.
    const float p = n.Duration > 0.0f ? std::min(local / n.Duration, 1.0f) : 1.0f;
    const float e = n.EaseCurve != nullptr ? n.EaseCurve->Evaluate(p) : EaseValue(n.EaseType, p);
    Transform* tr = n.TargetTransform;
    switch (n.Type) {
        case Kind::Position:
            tr->SetPosition(glm::mix(Xyz(n.From), Xyz(n.To), e));
            break;
        case Kind::LocalPosition:
            tr->SetLocalPosition(glm::mix(Xyz(n.From), Xyz(n.To), e));
            break;
        case Kind::LocalScale:
            tr->SetLocalScale(glm::mix(Xyz(n.From), Xyz(n.To), e));
            break;
        case Kind::Rotation:
            // The exact end rotation is used only if the ease also ends at 1; a curve that ends
            // elsewhere is still followed.
            tr->SetRotation(p >= 1.0f && e == 1.0f ? AsQuat(n.To)
                                                   : glm::slerp(AsQuat(n.From), AsQuat(n.To), e));
            break;
        case Kind::LocalRotation:
            tr->SetLocalRotation(p >= 1.0f && e == 1.0f ? AsQuat(n.To)
                                                        : glm::slerp(AsQuat(n.From), AsQuat(n.To), e));
            break;
        case Kind::RotationEuler:
            // The angles are mixed before conversion, so from 0 to 1080 degrees the halfway value
            // is 540 and the full turns are kept.
            tr->SetRotation(EulerToQuat(glm::mix(Xyz(n.From), Xyz(n.To), e)));
            break;
        case Kind::LocalRotationEuler:
            tr->SetLocalRotation(EulerToQuat(glm::mix(Xyz(n.From), Xyz(n.To), e)));
            break;
        case Kind::Jump: {
            Vec3 pos;
            if (p >= 1.0f) {
                pos = Xyz(n.To);  // lands exactly on the point, whatever the ease did on the way
            } else {
                // Ground motion follows the ease; the hop is a parabola over plain time that peaks at
                // JumpHeight above the straight line halfway through.
                pos = glm::mix(Xyz(n.From), Xyz(n.To), e);
                // The factor 4p(1 - p) is 0 at both ends and 1 at p = 0.5; at p = 0.25 it is 0.75,
                // so a height of 2 adds 1.5.
                pos.y += n.JumpHeight * 4.0f * p * (1.0f - p);
            }
            // Rounding comes last and also covers the landing point: an end of 1.4 lands on 1.
            if (n.Snap) {
                pos = glm::round(pos);
            }
            tr->SetPosition(pos);
            break;
        }
        case Kind::Generic:
            try {
                n.Extra->Set(glm::mix(n.From, n.To, e));
            } catch (const std::exception& ex) {
                Log::Error("Exception in a tween's setter: {}; the tween is killed", ex.what());
                Kill(n);
            }
            break;
        case Kind::Sequence:
            break;
    }
}

void Store::RenderSequence(Node& s, float local) {
    // Children are sorted by start, so a long frame plays one tween out before the next one reads
    // its start values. The child list cannot change here: a playing sequence refuses additions.
    for (Node* c : s.Children) {
        if (c->InsertTime > local) {
            break;
        }
        // A completed child is skipped so that its callback runs once per loop; ResetForLoop makes
        // it playable again.
        if (c->Killed || c->Completed) {
            continue;
        }
        // At local 2.5 a child inserted at 2 is sent to its own time 0.5.
        Goto(*c, local - c->InsertTime);
        if (s.Killed) {
            return;
        }
    }
}

// Rewinds clocks and flags through nested sequences. Killed is left alone, so a child killed in
// one loop stays out of the later ones.
void Store::ResetForLoop(Node& s) {
    for (Node* c : s.Children) {
        c->Started = false;
        c->Completed = false;
        c->LoopIndex = 0;
        c->Elapsed = 0.0f;
        if (c->Type == Kind::Sequence) {
            ResetForLoop(*c);
        }
    }
}

void Store::Finish(Node& n) {
    // Set before the callback, so the node counts as completed even if the callback throws.
    n.Completed = true;
    _needsCompaction = true;
    if (!n.Extra || !n.Extra->OnComplete) {
        return;
    }
    // A root runs its callback once, so it gives the callback away (its captures die with the
    // call); a child of a looping sequence needs it again in the next loop.
    std::function<void()> callback =
        n.Parent == nullptr ? std::move(n.Extra->OnComplete) : n.Extra->OnComplete;
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error("Exception in a tween's completion callback: {}", e.what());
    }
}

void Store::Free(Node& n) {
    // Children go first, since the reset below wipes the list that leads to them.
    for (Node* c : n.Children) {
        Free(*c);
    }
    const std::uint32_t index = n.Index;
    // The raised generation survives the reset and makes every older handle to this slot miss in
    // FindAny.
    const std::uint32_t generation = n.Generation + 1;
    n = Node{};
    n.Index = index;
    n.Generation = generation;
    _free.push_back(index);
}

// Filters the list in place and keeps its order. Completed children of a live sequence are not
// freed here, as a later loop may need them; they go when their sequence does.
void Store::Compact() {
    _needsCompaction = false;
    std::size_t kept = 0;
    for (Node* r : _roots) {
        if (!r->InUse || r->Parent != nullptr) {
            continue;  // freed with its sequence earlier in this walk, or held by a sequence now
        }
        if (!r->Alive()) {
            Free(*r);
            continue;
        }
        _roots[kept++] = r;
    }
    _roots.resize(kept);
}

std::size_t Store::RunningCount() const {
    // Filtered rather than taken from the list size, because killed and adopted nodes stay listed
    // until the next Compact.
    return static_cast<std::size_t>(std::count_if(
        _roots.begin(), _roots.end(), [](const Node* r) { return r->Alive() && r->Parent == nullptr; }));
}

}  // namespace Engine::Tween::Internal
