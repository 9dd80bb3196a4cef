#pragma once
// Timed invocation: a component's registered method called by name after a delay of scaled time.

#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {

class Component;
class Time;

class InvokeScheduler {
public:
    explicit InvokeScheduler(const Time& time) : _time(&time) {}

    void Schedule(Component& target, std::string method, std::function<void(Component&)> call, float delay);
    void CancelAllFor(const Component& target);
    std::size_t PendingCount() const { return _pending.size(); }

    // Calls every invocation that is due, in the order they were scheduled. Invocations
    // scheduled while this runs wait for the next frame.
    void Step();

private:
    struct Entry {
        Ref<Component> Target;
        const Component* TargetPtr = nullptr;
        std::string Method;
        std::function<void(Component&)> Call;
        double DueAt = 0.0;
        std::uint64_t Order = 0;
    };
    const Time* _time;
    std::vector<Entry> _pending;
    std::uint64_t _nextOrder = 0;
};

}  // namespace Engine
