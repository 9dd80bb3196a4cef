#pragma once
// The headless test host: a world stepped with a fixed frame time and a fixed seed, so that every
// test runs the same way each time.

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace Testing {

class TestWorld {
public:
    static constexpr float DefaultDt = 1.0f / 60.0f;
    static constexpr std::uint64_t DefaultSeed = 12345;

    explicit TestWorld(float dt = DefaultDt, std::uint64_t seed = DefaultSeed);

    Engine::World& World() { return *_world; }
    Engine::World* operator->() { return _world.get(); }

    // Steps n frames of the fixed frame time.
    void Step(int n = 1);
    // Steps frames until at least seconds of scaled time have passed; returns the frames run.
    int StepSeconds(float seconds);
    // Steps frames, giving worker threads a millisecond before each, until done() holds; false
    // when it still does not after maxFrames.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 5000);
    float Dt() const { return _dt; }
    void SetDt(float dt) { _dt = dt; }

    Engine::LogCapture& Log() { return _log; }

    // A fresh, empty directory under the system's temp directory, removed with this object.
    const std::filesystem::path& TempDir();

    ~TestWorld();

private:
    Engine::LogCapture _log;
    std::unique_ptr<Engine::World> _world;
    float _dt;
    std::filesystem::path _tempDir;
};

// Content and fixture directories of the source tree (set by CTest's environment).
std::filesystem::path ContentDir();
std::filesystem::path FixturesDir();

}  // namespace Testing
