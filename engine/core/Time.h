#pragma once
// Frame time. Scaled time follows the time scale (0 pauses the game); unscaled time is real time.

#include <cstdint>

namespace Engine {

class Time {
public:
    // Duration of the last frame in scaled and in real seconds.
    float DeltaTime() const { return _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    // Seconds since the world started, scaled and real.
    double TimeSinceStart() const { return _time; }
    double RealTimeSinceStart() const { return _realTime; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    // Frames stepped so far; the frame being stepped has this number.
    std::uint64_t FrameCount() const { return _frameCount; }

    // The physics step and the most scaled time one frame may hand to physics.
    static constexpr float FixedDeltaTime = 0.02f;
    static constexpr float MaximumPhysicsTimePerFrame = 0.1f;

    // Called by World::Step at the start of a frame.
    void BeginFrame(float unscaledDelta) {
        _unscaledDeltaTime = unscaledDelta < 0.0f ? 0.0f : unscaledDelta;
        _deltaTime = _unscaledDeltaTime * _timeScale;
        _time += _deltaTime;
        _realTime += _unscaledDeltaTime;
        ++_frameCount;
    }

private:
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    double _time = 0.0;
    double _realTime = 0.0;
    float _timeScale = 1.0f;
    std::uint64_t _frameCount = 0;
};

}  // namespace Engine
