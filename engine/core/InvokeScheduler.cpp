/*
 * Keeps delayed component calls and runs them once the clock reaches them. Schedule appends to
 * _pending, and CancelAllFor erases from it. Step moves ripe entries into a local list, so a call
 * may schedule more without disturbing the loop.
 */
#include "engine/core/InvokeScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {

void InvokeScheduler::Schedule(Component& target, std::string method, std::function<void(Component&)> call,
                               float delay) {
    Entry e;
    e.Target = &target;
    e.TargetPtr = &target;
    e.Method = std::move(method);
    e.Call = std::move(call);
    // A zero, negative or NaN delay counts as 0: at time 10.0, a delay of -2 gives DueAt 10.0,
    // ripe at the next Step.
    e.DueAt = _time->TimeSinceStart() + (delay > 0.0f ? delay : 0.0f);
    e.Order = _nextOrder++;
    _pending.push_back(std::move(e));
}

void InvokeScheduler::CancelAllFor(const Component& target) {
    // Compares the raw address, so entries match even when their Ref already reads as empty.
    std::erase_if(_pending, [&](const Entry& e) { return e.TargetPtr == &target; });
}

void InvokeScheduler::Step() {
    const double now = _time->TimeSinceStart();
    std::vector<Entry> due;
    // Entries whose target is gone also leave _pending here, whatever their DueAt, and the loop
    // below drops them.
    auto split = std::stable_partition(_pending.begin(), _pending.end(),
                                       [&](const Entry& e) { return e.DueAt > now && e.Target; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(_pending.end()));
    _pending.erase(split, _pending.end());
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.DueAt != b.DueAt ? a.DueAt < b.DueAt : a.Order < b.Order;
    });
    for (Entry& e : due) {
        Component* target = e.Target.Get();
        if (target == nullptr) {
            continue;  // its component was destroyed
        }
        try {
            e.Call(*target);
        } catch (const std::exception& ex) {
            Log::Error("Exception in {} invoked on '{}': {}", e.Method, target->GetObject().Name(),
                       ex.what());
        } catch (...) {
            Log::Error("Unknown exception in {} invoked on '{}'", e.Method, target->GetObject().Name());
        }
    }
}

}  // namespace Engine
