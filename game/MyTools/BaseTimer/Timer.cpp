/*
 * Drives a progress callback from a routine on the host component, adding up frame times until the
 * duration is reached.
 */
#include "MyTools/BaseTimer/Timer.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

namespace MyTools::BaseTimer {

Timer::Timer(Engine::Component& context, float duration, StepCallback onStep)
    : _context(&context), _duration(duration), _onStep(std::move(onStep)) {}

void Timer::StartTimer() {
    Engine::Component* host = _context.Get();
    assert(host != nullptr && "Timer::StartTimer after its host was destroyed; keep the host alive");
    // Covers builds where assert is compiled out.
    if (host == nullptr) {
        return;
    }
    _coroutine = host->StartRoutine(Run(host->GetWorld().GetTime(), _duration, _onStep));
}

void Timer::StopTimer() {
    // A run dies with its host, so a host that is gone leaves nothing to stop.
    if (Engine::Component* host = _context.Get()) {
        host->StopRoutine(_coroutine);
    }
}

Engine::Routine Timer::Run(const Engine::Time& time, float duration, StepCallback onStep) {
    float elapsed = 0.0f;
    // With a duration of 0 or less the body never runs, so the division below has a positive
    // divisor.
    while (elapsed < duration) {
        elapsed += time.DeltaTime();
        if (onStep) {
            // With duration 1 and frames of 0.4 s the reports are 0.4, 0.8 and 1, the last clamped
            // from 1.2.
            onStep(std::clamp(elapsed / duration, 0.0f, 1.0f));
        }
        co_await Engine::NextFrame();
    }
}

}  // namespace MyTools::BaseTimer
