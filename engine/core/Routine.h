#pragma once
// Engine::Routine: a coroutine that spans frames, hosted by a component.
//
//   Engine::Routine Fade(float duration) {
//       for (float t = 0; t < duration; t += GetWorld().GetTime().DeltaTime())
//           co_await Engine::NextFrame();
//       co_await Engine::WaitSeconds(0.5f);       // scaled time: stands still at time scale 0
//       co_await Engine::WaitRealSeconds(0.5f);   // real time
//       co_await OtherRoutine();                  // a nested routine, run to its end
//   }
//   RoutineHandle h = StartRoutine(Fade(1.0f));   // the first step runs before this returns
//
// Nothing runs until the routine is started. Stopping it (or destroying its host) ends it at its
// current wait; its nested routine is stopped with it.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace Engine {

struct RoutineHandle {
    std::uint64_t Id = 0;
    explicit operator bool() const { return Id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind : std::uint8_t { None, NextFrame, ScaledSeconds, RealSeconds, Nested };

struct NextFrame {};
struct WaitSeconds {
    float Seconds;
};
struct WaitRealSeconds {
    float Seconds;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitKind Wait = WaitKind::None;
        float WaitDuration = 0.0f;
        Handle Nested;  // set while awaiting a nested routine; owned by the scheduler once taken
        std::exception_ptr Error;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { Error = std::current_exception(); }

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(NextFrame) noexcept {
            Wait = WaitKind::NextFrame;
            return {};
        }
        Suspend await_transform(WaitSeconds w) noexcept {
            Wait = WaitKind::ScaledSeconds;
            WaitDuration = w.Seconds;
            return {};
        }
        Suspend await_transform(WaitRealSeconds w) noexcept {
            Wait = WaitKind::RealSeconds;
            WaitDuration = w.Seconds;
            return {};
        }
        Suspend await_transform(Routine&& nested) noexcept {
            Wait = WaitKind::Nested;
            Nested = nested.Release();
            return {};
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(_h); }
    // Hands the coroutine over (to the scheduler).
    Handle Release() { return std::exchange(_h, {}); }

private:
    explicit Routine(Handle h) : _h(h) {}
    void Reset() {
        if (_h) {
            _h.destroy();
            _h = {};
        }
    }
    Handle _h;
};

}  // namespace Engine
