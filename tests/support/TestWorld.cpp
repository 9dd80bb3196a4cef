/*
 * Owns a world, advances it by a fixed frame time and finds the directories that tests read and
 * write. The three stepping methods all go through World::Step with _dt and differ just in when
 * they stop. The temp directory is made on first use and lives as long as the object.
 */
#include "tests/support/TestWorld.h"

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

namespace Testing {

TestWorld::TestWorld(float dt, std::uint64_t seed) : _world(std::make_unique<Engine::World>()), _dt(dt) {
    _world->GetRandom().Seed(seed);
}

TestWorld::~TestWorld() {
    // The world goes first, so it is gone before its files are.
    _world.reset();
    if (!_tempDir.empty()) {
        // With an error code remove_all reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(_tempDir, ec);
    }
}

void TestWorld::Step(int n) {
    for (int i = 0; i < n; ++i) {
        _world->Step(_dt);
    }
}

int TestWorld::StepSeconds(float seconds) {
    int frames = 0;
    // The microsecond absorbs rounding: sixty frames of 1/60 may add up to slightly under one
    // second, which would otherwise cost a 61st frame.
    const double end = _world->GetTime().TimeSinceStart() + seconds - 1e-6;
    while (_world->GetTime().TimeSinceStart() < end) {
        _world->Step(_dt);
        ++frames;
    }
    return frames;
}

bool TestWorld::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        _world->Step(_dt);
    }
    // Asked again because the last allowed frame may have fulfilled it.
    return done();
}

const std::filesystem::path& TestWorld::TempDir() {
    if (_tempDir.empty()) {
        std::random_device rd;
        _tempDir = std::filesystem::temp_directory_path() /
                   ("unroll-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(_tempDir);
    }
    return _tempDir;
}

std::filesystem::path ContentDir() {
    const char* dir = std::getenv("UNROLL_CONTENT_DIR");
    return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path(UNROLL_SOURCE_DIR) / "content";
}

std::filesystem::path FixturesDir() {
    const char* dir = std::getenv("UNROLL_TEST_FIXTURES");
    return dir != nullptr ? std::filesystem::path(dir)
                          : std::filesystem::path(UNROLL_SOURCE_DIR) / "tests" / "fixtures";
}

}  // namespace Testing
