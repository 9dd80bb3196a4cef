/*
 * Adds tweens and pauses to a sequence whose node lives in a store that the handle reaches through
 * Lock. Append, Join and Insert differ only in the start time they ask Add for. Every call returns
 * the handle itself, so calls can be chained.
 */
#include "engine/tween/SequenceHandle.h"

#include "engine/core/Log.h"
#include "engine/tween/internal/Store.h"

namespace Engine::Tween {

namespace {
enum Where { AtEnd, WithLast, AtTime };
}

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    return Add(tween, AtEnd, 0.0f);
}
SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
    return Add(tween, WithLast, 0.0f);
}
SequenceHandle& SequenceHandle::Insert(float atTime, const TweenHandle& tween) {
    return Add(tween, AtTime, atTime);
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    Internal::Node* node = nullptr;
    if (auto store = Lock(node)) {
        store->AddInterval(*node, seconds);
    }
    return *this;
}

SequenceHandle& SequenceHandle::Add(const TweenHandle& tween, int where, float atTime) {
    Internal::Node* node = nullptr;
    auto store = Lock(node);
    if (!store) {
        return *this;  // a finished or killed sequence takes nothing, like every other call on it
    }
    Internal::Node* child = nullptr;
    // SameStore is tested first because an index and generation mean something only in the store
    // they came from.
    if (!SameStore(tween) || (child = store->Find(tween._index, tween._generation)) == nullptr) {
        Log::Error(
            "Tween sequence: the tween to add is not alive or belongs to another world; nothing added");
        return *this;
    }
    // atTime counts only for Insert; the other two modes read the start from the sequence's node.
    const float time = where == AtEnd ? node->Duration : (where == WithLast ? node->LastAddedTime : atTime);
    store->Add(*node, *child, time);
    return *this;
}

}  // namespace Engine::Tween
