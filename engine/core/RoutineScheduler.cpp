/*
 * Runs coroutines as entries in a list, each resumed when its wait is over. Start takes over the
 * coroutine, and Resume runs it to its next suspension and reads from its promise what it waits
 * for; Step checks these waits. A nested routine gets its own entry, and its parent waits until
 * that id is no longer found. Finish and Kill free the coroutine and mark the entry Dead. Compact
 * erases dead entries only while _stepping is zero, which keeps references held during a step
 * valid.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {

// One started coroutine, which owns H until it is Dead. The list holds entries through unique_ptr,
// so an Entry& survives the list growing when a routine starts another.
struct RoutineScheduler::Entry {
    std::uint64_t Id = 0;
    Ref<Component> Host;
    const Component* HostPtr = nullptr;
    Routine::Handle H;
    WaitKind Wait = WaitKind::None;
    double ResumeAt = 0.0;
    std::uint64_t Child = 0;
    std::uint64_t LastStepFrame = 0;
    bool Running = false;
    bool StopRequested = false;
    bool Dead = false;
};

RoutineScheduler::RoutineScheduler(const Time& time) : _time(&time) {}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) const {
    for (const auto& e : _entries) {
        if (e->Id == id && !e->Dead) {
            return e.get();
        }
    }
    return nullptr;
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) {
        return {};
    }
    return StartEntry(host, h);
}

RoutineHandle RoutineScheduler::StartEntry(Component& host, Routine::Handle h) {
    auto entry = std::make_unique<Entry>();
    entry->Id = _nextId++;
    entry->Host = &host;
    entry->HostPtr = &host;
    entry->H = h;
    Entry& e = *entry;
    _entries.push_back(std::move(entry));
    // Held busy across the first step so that an entry ending in it is not swept away before we
    // have read its outcome.
    ++_stepping;
    Resume(e);
    // An empty handle means the routine already ended in its first step; Resume relies on this to
    // carry on with the parent.
    const RoutineHandle handle = e.Dead ? RoutineHandle{} : RoutineHandle{e.Id};
    --_stepping;
    Compact();
    return handle;
}

void RoutineScheduler::Resume(Entry& e) {
    ++_stepping;
    for (;;) {
        e.Running = true;
        e.LastStepFrame = _time->FrameCount();
        e.Wait = WaitKind::None;
        e.H.resume();
        e.Running = false;
        // Something stopped this routine while it ran; its coroutine could not be destroyed until
        // resume returned.
        if (e.StopRequested) {
            Kill(e);
            break;
        }
        if (e.H.done()) {
            Finish(e);
            break;
        }
        Routine::promise_type& p = e.H.promise();
        e.Wait = p.Wait;
        if (e.Wait == WaitKind::ScaledSeconds) {
            e.ResumeAt = _time->TimeSinceStart() + p.WaitDuration;
        } else if (e.Wait == WaitKind::RealSeconds) {
            e.ResumeAt = _time->RealTimeSinceStart() + p.WaitDuration;
        } else if (e.Wait == WaitKind::Nested) {
            Routine::Handle child = std::exchange(p.Nested, {});
            Component* host = e.Host.Get();
            if (child && host != nullptr) {
                const RoutineHandle started = StartEntry(*host, child);
                if (e.Dead) {
                    break;  // the nested routine stopped its parent
                }
                if (started) {
                    e.Child = started.Id;
                    break;
                }
            } else if (child) {
                child.destroy();
            }
            // The nested routine ended in its first step: carry on at once.
            continue;
        }
        break;
    }
    --_stepping;
    Compact();
}

// final_suspend keeps the finished coroutine in existence, so its stored exception can be logged
// here before it is destroyed by hand.
void RoutineScheduler::Finish(Entry& e) {
    if (e.H.promise().Error) {
        const Component* host = e.Host.Get();
        const std::string name = host != nullptr ? host->GetObject().Name() : std::string("<destroyed>");
        try {
            std::rethrow_exception(e.H.promise().Error);
        } catch (const std::exception& ex) {
            Log::Error("Exception in a routine on '{}': {}", name, ex.what());
        } catch (...) {
            Log::Error("Unknown exception in a routine on '{}'", name);
        }
    }
    e.H.destroy();
    e.H = {};
    e.Dead = true;
}

// Ends an entry early, together with the nested routine it awaits. A coroutine must not be
// destroyed while it runs, so a running one is only flagged and Resume kills it once it suspends.
void RoutineScheduler::Kill(Entry& e) {
    if (e.Dead) {
        return;
    }
    if (e.Running) {
        e.StopRequested = true;
        return;
    }
    // Set before anything is destroyed, so a destructor inside the coroutine that calls Stop no
    // longer finds this entry.
    e.Dead = true;
    if (e.Child != 0) {
        if (Entry* child = Find(e.Child)) {
            Kill(*child);
        }
    }
    if (e.H) {
        e.H.destroy();
        e.H = {};
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Entry* e = Find(handle.Id)) {
        Kill(*e);
        Compact();
    }
}

void RoutineScheduler::StopAllFor(const Component& host) {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = *_entries[i];
        if (!e.Dead && e.HostPtr == &host) {
            Kill(e);
        }
    }
    Compact();
}

void RoutineScheduler::StopAll() {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        Kill(*_entries[i]);
    }
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return Find(handle.Id) != nullptr;
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return !e->Dead; }));
}

void RoutineScheduler::Step() {
    ++_stepping;
    const std::uint64_t frame = _time->FrameCount();
    // Routines started during this pass lie beyond count; they have had their first step and wait
    // for the next pass.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *_entries[i];
        if (e.Dead || e.Running) {
            continue;
        }
        if (!e.Host) {
            Kill(e);
            continue;
        }
        bool ready = false;
        switch (e.Wait) {
            case WaitKind::None:
            case WaitKind::NextFrame:
                // A routine started or resumed in frame 7 is ready from frame 8, even if Step has
                // yet to run in frame 7.
                ready = frame > e.LastStepFrame;
                break;
            case WaitKind::ScaledSeconds:
                ready = _time->TimeSinceStart() >= e.ResumeAt;
                break;
            case WaitKind::RealSeconds:
                ready = _time->RealTimeSinceStart() >= e.ResumeAt;
                break;
            case WaitKind::Nested:
                // A child lies behind its parent in the list, so when it ends in this pass the
                // parent goes on in the next.
                ready = Find(e.Child) == nullptr;
                break;
        }
        if (ready) {
            e.Child = 0;
            Resume(e);
        }
    }
    --_stepping;
    Compact();
}

void RoutineScheduler::Compact() {
    // Nonzero means a caller up the stack still uses an Entry& or an index; the outermost one
    // sweeps when it is done.
    if (_stepping != 0) {
        return;
    }
    std::erase_if(_entries, [](const auto& e) { return e->Dead; });
}

}  // namespace Engine
