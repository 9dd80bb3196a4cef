/*
 * Turns a weak store reference, an index and a generation into a live node for the length of one
 * call, then reads or changes that node. The lookup is done afresh each time, so a handle never
 * keeps a node pointer. Setters return the handle even when no node is found, which lets a chain
 * run on a dead handle. Delay and loop changes also respan the enclosing sequences, whose length
 * depends on them.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/core/Log.h"
#include "engine/tween/internal/Store.h"

namespace Engine::Tween {

std::shared_ptr<Internal::Store> TweenHandle::Lock(Internal::Node*& node) const {
    node = nullptr;
    std::shared_ptr<Internal::Store> store = _store.lock();
    if (store) {
        node = store->Find(_index, _generation);
    }
    return node != nullptr ? store : nullptr;
}

bool TweenHandle::IsAlive() const {
    Internal::Node* node = nullptr;
    return Lock(node) != nullptr;
}

void TweenHandle::Kill() {
    Internal::Node* node = nullptr;
    if (auto store = Lock(node)) {
        store->Kill(*node);
    }
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    Internal::Node* node = nullptr;
    if (Lock(node)) {
        node->EaseType = ease;
        // Apply prefers the curve whenever this pointer is set, so it must be cleared for the
        // plain ease to count.
        node->EaseCurve = nullptr;
        if (node->Extra) {
            node->Extra->EaseCurve.reset();
        }
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(const Curve& curve) {
    Internal::Node* node = nullptr;
    if (Lock(node)) {
        auto& cold = node->GetCold();
        // The node keeps its own copy, so the caller's curve may go away; the raw pointer set
        // below is the one Apply reads.
        cold.EaseCurve = std::make_shared<const Curve>(curve);
        node->EaseCurve = cold.EaseCurve.get();
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    Internal::Node* node = nullptr;
    if (auto store = Lock(node)) {
        node->Delay = seconds > 0.0f ? seconds : 0.0f;
        store->Respan(*node);
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count) {
    Internal::Node* node = nullptr;
    if (auto store = Lock(node)) {
        if (count < 0 && node->Parent != nullptr) {
            Log::Error("Tween: a tween inside a sequence cannot loop without end; it plays once");
            count = 1;
        }
        // -3 becomes InfiniteLoops, 0 becomes 1 and 4 stays 4; inside a sequence -3 has already
        // become 1.
        node->Loops = count < 0 ? InfiniteLoops : (count == 0 ? 1 : count);
        store->Respan(*node);
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdateTime(UpdateTime clock) {
    Internal::Node* node = nullptr;
    if (Lock(node)) {
        node->Clock = clock;
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    Internal::Node* node = nullptr;
    if (Lock(node)) {
        node->GetCold().OnComplete = std::move(callback);
    }
    return *this;
}

TweenHandle& TweenHandle::LinkTo(const Trackable& target) {
    return LinkToHandle(target.GetHandle());
}

TweenHandle& TweenHandle::LinkToHandle(Handle handle) {
    Internal::Node* node = nullptr;
    if (Lock(node)) {
        node->HasLink = true;
        node->Link = handle;
    }
    return *this;
}

float TweenHandle::Duration() const {
    Internal::Node* node = nullptr;
    return Lock(node) ? node->Duration : 0.0f;
}

}  // namespace Engine::Tween
