// The executable's start in a window: `unroll --frames 120 --stats` on the real content with an
// empty data directory, timed from the spawn by the log lines as they arrive through a pipe.
// Figures: exec to "The first frame is drawn" (first_frame_ms) and to "The first level is ready"
// (the time itself, ready_ms), and the memory the run reports at its end (game_private_mb, the
// game's own part own_mb). Two seconds, so that the memory is read after the first level's
// frames have settled: the driver's compile of the level's pipelines is over by then. Needs a
// display: DISPLAY=:N with an X server (Xvfb will do).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct StartRun {
    std::optional<double> FirstFrameMs;
    std::optional<double> ReadyMs;
    std::optional<double> GamePrivateMb;
    std::optional<double> OwnMb;
    bool ExitedCleanly = false;
};

// The number after marker in line, if the line has it.
std::optional<double> NumberAfter(const std::string& line, const std::string& marker) {
    const auto at = line.find(marker);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    return std::strtod(line.c_str() + at + marker.size(), nullptr);
}

StartRun RunOnce(const std::filesystem::path& data) {
    StartRun run;
    std::vector<std::string> args = {UNROLL_EXECUTABLE, "--frames",    "120",       "--stats",
                                     "--data-dir",      data.string(), "--content", UNROLL_SOURCE_CONTENT};
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return run;
    }
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&files, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&files, pipeEnds[0]);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return run;
    }
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        pending.append(buffer, static_cast<std::size_t>(got));
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!run.FirstFrameMs && line.find("The first frame is drawn") != std::string::npos) {
                run.FirstFrameMs = ms;
            }
            if (!run.ReadyMs && line.find("The first level is ready") != std::string::npos) {
                run.ReadyMs = ms;
            }
            if (line.find("Memory: ") != std::string::npos) {
                run.GamePrivateMb = NumberAfter(line, "game private ");
                run.OwnMb = NumberAfter(line, "the game's own ");
            }
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    run.ExitedCleanly = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

void BM_WindowStart(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display: run with DISPLAY set (for example Xvfb :93 & DISPLAY=:93)");
        return;
    }
    const auto dir = std::filesystem::temp_directory_path() / ("unroll-startup-" + std::to_string(getpid()));
    double firstFrame = 0.0;
    double privateMb = 0.0;
    double ownMb = 0.0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        const StartRun run = RunOnce(dir / "data");
        if (!run.ExitedCleanly || !run.FirstFrameMs || !run.ReadyMs) {
            state.SkipWithError("the window run did not start or did not exit cleanly");
            break;
        }
        state.SetIterationTime(*run.ReadyMs / 1000.0);
        firstFrame += *run.FirstFrameMs;
        privateMb += run.GamePrivateMb.value_or(0.0);
        ownMb += run.OwnMb.value_or(run.GamePrivateMb.value_or(0.0));
    }
    std::filesystem::remove_all(dir);
    state.counters["first_frame_ms"] = benchmark::Counter(firstFrame, benchmark::Counter::kAvgIterations);
    state.counters["game_private_mb"] = benchmark::Counter(privateMb, benchmark::Counter::kAvgIterations);
    state.counters["own_mb"] = benchmark::Counter(ownMb, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WindowStart)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
