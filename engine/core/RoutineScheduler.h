#pragma once
// Runs the routines of every component of a world: steps them in the MainThread phase.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace Engine {

class Component;
class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the first step at once; returns an empty handle if the routine ended in that step.
    RoutineHandle Start(Component& host, Routine routine);
    // Ends the routine (and its nested routine) at its current wait. Safe from inside the routine.
    void Stop(RoutineHandle handle);
    void StopAllFor(const Component& host);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const;

    // One step for every routine whose wait is over. Called once per frame.
    void Step();

private:
    struct Entry;
    Entry* Find(std::uint64_t id) const;
    RoutineHandle StartEntry(Component& host, Routine::Handle h);
    void Resume(Entry& e);
    void Finish(Entry& e);
    void Kill(Entry& e);
    void Compact();

    const Time* _time;
    std::vector<std::unique_ptr<Entry>> _entries;
    std::uint64_t _nextId = 1;
    int _stepping = 0;
};

}  // namespace Engine
