#pragma once
// Timer: runs for a fixed duration of scaled game time and reports its progress, 0..1, once per
// frame on a routine of a host component the caller supplies. There is no completion callback:
// the last report is exactly 1, and the run ends silently on the frame after it.
//
//   MyTools::BaseTimer::Timer timer(*this, 2.0f, [bar](float progress) { bar->SetFill(progress); });
//   timer.StartTimer();   // reports once at once (with the last frame's time), then every frame
//
// The first report comes from inside StartTimer. Time scale 0 holds the timer still. Starting it
// again while it runs begins a second run alongside the first; StopTimer ends only the newest.
// A duration of 0 or less reports nothing. The timer owns neither its host nor its callback; a
// run keeps its own copy of both the duration and the callback, so it may outlive the Timer
// object, and it dies with its host.

#include "MyTools/BaseTimer/Interface/ITimer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>

namespace Engine {
class Time;
}

namespace MyTools::BaseTimer {

class Timer final : public Interface::ITimer {
public:
    using StepCallback = std::function<void(float progress)>;

    // Starts nothing. onStep may be empty: the timer then runs without reporting.
    Timer(Engine::Component& context, float duration, StepCallback onStep);

    // The host must still exist (asserted; a timer whose host is gone does nothing).
    void StartTimer() override;
    // Stops the newest run, if one was ever started; reports nothing.
    void StopTimer() override;

    float Duration() const { return _duration; }

private:
    static Engine::Routine Run(const Engine::Time& time, float duration, StepCallback onStep);

    Engine::Ref<Engine::Component> _context;
    float _duration;
    StepCallback _onStep;
    Engine::RoutineHandle _coroutine;
};

}  // namespace MyTools::BaseTimer
