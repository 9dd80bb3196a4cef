#pragma once
// TweenHandle: what the game keeps of a running tween or sequence, to set it up, to ask whether it
// still runs, or to kill it. A small value: copy it freely.
//
// A handle to a tween that has completed or been killed (or to a default-made handle, or one that
// outlived its world) reads as not alive, and every call on it does nothing. Settings are made
// right after creation, in the same frame: a tween starts in the next tween phase.
//
//   auto t = tweens.Move(transform, {0, 2, 0}, 1.0f);
//   t.SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([] { ... }).LinkTo(*coinObject);
//   if (t.IsAlive()) t.Kill();  // no callback, the value stays where it is

#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/core/Trackable.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine::Tween {

namespace Internal {
class Store;
struct Node;
}  // namespace Internal

class TweenHandle {
public:
    TweenHandle() = default;

    // True until the tween completes or is killed (or its linked object or target is destroyed).
    bool IsAlive() const;
    // Stops it where it is, and whatever it holds if it is a sequence: no completion callback runs.
    void Kill();

    // The ease of a tween (OutQuad when none is set); a sequence plays its time linearly.
    TweenHandle& SetEase(Ease ease);
    // An authored ease curve: normalised time 0..1 in, progress out (1 is the end value).
    TweenHandle& SetEase(const Curve& curve);
    // Seconds to wait before starting; the start values are read when the wait is over.
    TweenHandle& SetDelay(float seconds);
    // Plays this many times (InfiniteLoops: without end), each time from the start values read at
    // the first start. Completion comes after the last loop.
    TweenHandle& SetLoops(int count);
    // The clock of a tween that is not part of a sequence (a sequence drives what it holds).
    TweenHandle& SetUpdateTime(UpdateTime clock);
    // Called once, after the last loop, in the tween phase; never on a kill.
    TweenHandle& OnComplete(std::function<void()> callback);
    // Dies silently (no callback) once the trackable (a scene object or a component) is destroyed.
    TweenHandle& LinkTo(const Trackable& target);
    // Same, for a Ref; an empty Ref kills the tween at its next advance.
    template <class T>
    TweenHandle& LinkTo(const Ref<T>& target) {
        return LinkToHandle(target.GetHandle());
    }

    // Seconds of one loop, without the delay (for a sequence, the span of what it holds); 0 for a
    // handle that is not alive.
    float Duration() const;

protected:
    friend class TweenSystem;
    friend class SequenceHandle;
    TweenHandle(std::weak_ptr<Internal::Store> store, std::uint32_t index, std::uint32_t generation)
        : _store(std::move(store)), _index(index), _generation(generation) {}

    // The store and the live node, or nothing.
    std::shared_ptr<Internal::Store> Lock(Internal::Node*& node) const;
    TweenHandle& LinkToHandle(Handle handle);

    bool SameStore(const TweenHandle& other) const {
        return !_store.owner_before(other._store) && !other._store.owner_before(_store);
    }

    std::weak_ptr<Internal::Store> _store;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

}  // namespace Engine::Tween
