#pragma once
// SequenceHandle: a timeline of tweens, intervals and nested sequences, played as one. It is a
// TweenHandle (kill it, link it, give it a delay, loops and a completion callback), and can itself
// be appended to another sequence.
//
// Build a sequence in the frame it is made; once it plays it refuses additions. A tween added to a
// sequence no longer runs by itself: the sequence reads its start values when its turn comes.
//
//   auto seq = tweens.Sequence();
//   seq.Append(tweens.Move(tr, up, 1.0f));                                  // 0 .. 1 s
//   seq.Join(tweens.Rotate(tr, {90, 0, 1080}, 1.0f, RotateMode::FullTurns)); // 0 .. 1 s, with it
//   seq.Insert(0.75f, tweens.Scale(tr, Vec3(0.0f), 0.25f));                 // 0.75 .. 1 s
//   seq.AppendInterval(1.0f);                                               // then 1 s of nothing
//   seq.OnComplete([] { ... });
//   seq.LinkTo(*iconObject);

#include "engine/tween/TweenHandle.h"

namespace Engine::Tween {

class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;

    // After everything added so far (at the end of the sequence's current span).
    SequenceHandle& Append(const TweenHandle& tween);
    // Together with the item added last (Append, Join, Insert or interval): same start time.
    SequenceHandle& Join(const TweenHandle& tween);
    // At a time from the sequence's start, whatever else is there.
    SequenceHandle& Insert(float atTime, const TweenHandle& tween);
    // A pause of this many seconds after everything added so far.
    SequenceHandle& AppendInterval(float seconds);

private:
    friend class TweenSystem;
    using TweenHandle::TweenHandle;
    SequenceHandle& Add(const TweenHandle& tween, int where, float atTime);
};

}  // namespace Engine::Tween
