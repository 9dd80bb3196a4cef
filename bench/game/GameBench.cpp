// The whole game, headless, started in this process the way build/bin/unroll starts it (same
// set-up, fixed frame time of 1/60 s, loads finished before each frame as under --fixed-dt):
//
//   BM_PlayFrameWholeTable       one World::Step of level 50 (eleven rolls, the most of any level)
//                                while rolls are in motion
//   BM_PlayFrameStickmanWalking  one World::Step of level 19, the busiest level with a stick figure,
//                                while the figure turns and walks its roll to the cabin
//   BM_NextLevelCachedTemplate   NextLevel() with the level's template already in the factory's cache
//   BM_ColdStartToGameLoop       a new world to GameLoopState on the real content, no save file
//   BM_ProcessHeadlessSixFrames  the executable: exec, start-up, six frames, clean shutdown, exit
//   BM_StressLevel500Rolls       one World::Step of a generated level of 500 rolls, many in motion
//   BM_PhysicsStepWholeTableAtRest        one physics step of level 50 as it opens, every roll at rest
//   BM_PhysicsStepThirtySecondsAfterThrow one physics step of level 50 thirty seconds after its last
//                                         roll was thrown (the thrown rolls fell off the table)
//
// Every benchmark runs its own clock around exactly what it names (manual time). What the player
// does between frames (choosing and tapping rolls, restarting a level that has been won) is not
// timed. Each set-up is checked, so a broken start cannot report a fast figure.
//
// The in-process cold start leaves out the process itself (loading the executable and its
// libraries, static start-up, exit); BM_ProcessHeadlessSixFrames covers that, and the release
// note quotes hyperfine on the same command line.

#include "Data/DataGame.h"
#include "Gameplay/BaseToiletRoll/ToiletRollBase.h"
#include "Gameplay/BaseToiletRoll/ToiletRollCollider.h"
#include "Gameplay/BaseToiletRoll/ToiletRollsController.h"
#include "Gameplay/BaseToiletRoll/WithStickman/Stickman.h"
#include "Gameplay/GameController.h"
#include "Gameplay/MainGameplayFactory.h"
#include "Infrastructure/Factory/Interface/ILevelFactory.h"
#include "Infrastructure/LoadingCurtain.h"
#include "Infrastructure/States/GameLoopState.h"
#include "Infrastructure/States/GameStateMachine.h"
#include "Services/PersistentProgress/IPersistentProgressService.h"
#include "app/GameSetup.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/di/Container.h"
#include "engine/di/Contexts.h"
#include "engine/di/SceneContext.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "tools/levelgen/LevelTable.h"
#include "tools/levelgen/LevelWriter.h"
#include "tools/levelgen/RollGeometry.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Gameplay::BaseToiletRoll::ToiletRollBase;
using Clock = std::chrono::steady_clock;

constexpr float Dt = 1.0f / 60.0f;
constexpr std::uint64_t Seed = 12345;
constexpr int MaxFramesToStart = 600;
constexpr int MaxIdleFrames = 600;           // frames a player may wait for a roll to move
constexpr double MaxSecondsPerLevel = 60.0;  // then the level is started again, won or not
constexpr int FramesBetweenTaps = 8;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// This thread's CPU time in seconds: on a shared machine it leaves out the time other processes
// had the core, which wall time does not.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::filesystem::path SourceContent() {
    const char* dir = std::getenv("UNROLL_CONTENT_DIR");
    return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path(UNROLL_SOURCE_CONTENT);
}

// A fresh directory under the system's temp directory, removed with this object.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& what) {
        std::random_device rd;
        _path = std::filesystem::temp_directory_path() /
                ("unroll-bench-" + what + "-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(_path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// A copy of the content, so that a benchmark may change its levels.
std::filesystem::path CopyContent(const ScratchDir& dir) {
    const auto content = dir.Path() / "content";
    std::filesystem::copy(SourceContent(), content, std::filesystem::copy_options::recursive);
    return content;
}

// The save file the game reads at start-up, as the game writes it.
void WriteSave(const std::filesystem::path& dataDir, int currentLevel, int levelsWon) {
    std::filesystem::create_directories(dataDir / "Data");
    std::ofstream(dataDir / "Data" / "SaveData.json", std::ios::trunc)
        << R"({"DataLevels":{"CurrentLevel":)" << currentLevel << R"(,"CountFinishLevel":)" << levelsWon
        << R"(},"CountCoin":0})";
}

template <class T>
T* FindOnRoot(Engine::Scene& scene) {
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        Engine::SceneObject& root = scene.RootAt(i);
        if (root.IsDestroyPending()) {
            continue;
        }
        if (T* component = root.GetComponent<T>()) {
            return component;
        }
    }
    return nullptr;
}

// A roll is in motion while it rolls forwards or backs up to its rest point; a finished roll has
// left play (physics throws it off the table).
bool InMotion(const ToiletRollBase& roll) {
    if (roll.IsFinish()) {
        return false;
    }
    if (roll.IsRolling()) {
        return true;
    }
    const auto* animator = roll.GetObject().GetComponent<Engine::Animator>();
    return animator != nullptr && animator->Speed() != 0.0f;
}

bool Resting(const ToiletRollBase& roll) {
    return !roll.IsFinish() && !InMotion(roll);
}

float RestingLevel(const ToiletRollBase& roll) {
    return roll.GetTransform().LocalPosition().y;
}

// The game in this process, started as the executable starts it: a new world, its screen and
// input, then GameSetup::Start (asset system, types, services, the first scene).
class Game {
public:
    Game(const std::filesystem::path& content, const std::filesystem::path& data)
        : _world(std::make_unique<Engine::World>()) {
        _world->GetRandom().Seed(Seed);
        Engine::Application& app = _world->GetApplication();
        app.SetPersistentDataPath(data);
        app.SetContentPath(content);
        Engine::Screen::Of(*_world);
        Engine::Input::Of(*_world);
        App::GameSetup::Start(*_world);
        _assets = &_world->GetModule<Engine::AssetSystem>();
    }

    Engine::World& World() { return *_world; }
    Engine::AssetSystem& Assets() { return *_assets; }
    std::uint64_t Frame() const { return _world->GetTime().FrameCount(); }
    double Now() const { return _world->GetTime().TimeSinceStart(); }

    // One frame of the fixed frame time; the worker finishes what it was asked first.
    void Step() {
        _assets->WaitForWorker();
        _world->Step(Dt);
    }
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Step();
        }
        return done();
    }

    bool InGameLoop() const {
        auto* project = Engine::DI::Contexts::Of(*_world).Project();
        return project != nullptr &&
               dynamic_cast<Infrastructure::States::GameLoopState*>(
                   project->Resolve<Infrastructure::States::GameStateMachine>().ActiveState()) != nullptr;
    }

    // The level factory of the main scene; nullptr until the main scene's container is up.
    Gameplay::MainGameplayFactory* Factory() const {
        Engine::Scene* scene = _world->ActiveScene();
        auto* context = scene != nullptr ? FindOnRoot<Engine::DI::SceneContext>(*scene) : nullptr;
        Engine::DI::Container* main =
            context != nullptr ? Engine::DI::Contexts::Of(*_world).ContainerOf(*context) : nullptr;
        if (main == nullptr) {
            return nullptr;
        }
        return dynamic_cast<Gameplay::MainGameplayFactory*>(
            &main->Resolve<Infrastructure::Factory::Interface::ILevelFactory>());
    }
    Gameplay::GameController* Controller() const {
        Gameplay::MainGameplayFactory* factory = Factory();
        return factory != nullptr ? dynamic_cast<Gameplay::GameController*>(factory->GameController())
                                  : nullptr;
    }
    Data::DataLevels& Levels() const {
        auto* project = Engine::DI::Contexts::Of(*_world).Project();
        return project->Resolve<Services::PersistentProgress::IPersistentProgressService>()
            .Progress()
            ->DataLevels.value();
    }
    std::vector<ToiletRollBase*> Rolls() const {
        std::vector<ToiletRollBase*> out;
        Gameplay::GameController* controller = Controller();
        auto* rolls = controller != nullptr
                          ? controller->GetObject()
                                .GetComponentInChildren<Gameplay::BaseToiletRoll::ToiletRollsController>()
                          : nullptr;
        if (rolls != nullptr) {
            for (const auto& roll : rolls->ToiletRolls()) {
                if (ToiletRollBase* r = roll.Get()) {
                    out.push_back(r);
                }
            }
        }
        return out;
    }
    // The loading curtain has faded out completely.
    bool CurtainLifted() {
        auto* curtain = FindOnRoot<Infrastructure::LoadingCurtain>(_world->PersistentScene());
        const auto* group =
            curtain != nullptr ? curtain->GetObject().GetComponent<Engine::CanvasGroup>() : nullptr;
        return group != nullptr && group->Alpha() <= 0.0f;
    }

private:
    std::unique_ptr<Engine::World> _world;
    Engine::AssetSystem* _assets = nullptr;
};

// Steps the started game into the game loop on the named level and until the curtain has lifted.
bool StartPlaying(Game& game, const std::string& level, std::string& why) {
    if (!game.StepUntil([&] { return game.InGameLoop(); }, MaxFramesToStart)) {
        why = "the game never entered the game loop";
        return false;
    }
    Gameplay::GameController* controller = game.Controller();
    if (controller == nullptr || controller->GetObject().Name() != level) {
        why = "the game loop began without '" + level + "'";
        return false;
    }
    if (!game.StepUntil([&] { return game.CurtainLifted(); }, MaxFramesToStart)) {
        why = "the loading curtain never lifted";
        return false;
    }
    return true;
}

// Plays one level over and over, between the timed frames: it sets rolls rolling, and once the
// level has been won (or has run for a minute) it builds the same level again through the
// factory's NextLevel(), as the reload button does.
class Player {
public:
    enum class Moves {
        // Scripted touches through the real input path (the main camera, the ray, the input
        // handler): every few frames, the highest resting roll that a tap would reach.
        Taps,
        // The rolls' own click, which the input handler calls on a hit: at once, every resting
        // roll of the highest level still on the table.
        Clicks,
    };

    Player(Game& game, int level, Moves moves) : _game(game), _level(level), _moves(moves) {}

    // Moves, restarts and idle frames until a roll is in motion; false, with the reason, when
    // play cannot get going. The worker has finished its loads when it returns.
    bool PrepareFrame(std::string& why) {
        for (int idle = 0; idle <= MaxIdleFrames; ++idle) {
            const std::vector<ToiletRollBase*> rolls = _game.Rolls();
            if (rolls.empty()) {
                why = "the level has no rolls";
                return false;
            }
            // A roll a figure still carries holds the win back like one on the table.
            const bool won = std::all_of(rolls.begin(), rolls.end(), [](auto* r) { return r->IsCleared(); });
            if (won || _game.Now() - _levelStart > MaxSecondsPerLevel) {
                (won ? _wins : _timeouts) += 1;
                if (!Restart(why)) {
                    return false;
                }
                continue;
            }
            if (_moves == Moves::Taps) {
                Tap(rolls);
            } else {
                Click(rolls);
            }
            _inMotion = static_cast<int>(
                std::count_if(rolls.begin(), rolls.end(), [](auto* r) { return InMotion(*r); }));
            _tableFull = std::none_of(rolls.begin(), rolls.end(), [](auto* r) { return r->IsFinish(); });
            if (_inMotion > 0) {
                _game.Assets().WaitForWorker();
                return true;
            }
            _game.Step();
        }
        why = "no roll was set rolling within " + std::to_string(MaxIdleFrames) + " frames";
        return false;
    }

    // Rolls in motion when the last PrepareFrame returned, and whether every roll was still on
    // the table then (none finished and thrown yet).
    int InMotionNow() const { return _inMotion; }
    bool TableFull() const { return _tableFull; }

    void Report(benchmark::State& state, double inMotionSum) const {
        state.counters["in_motion"] = benchmark::Counter(inMotionSum, benchmark::Counter::kAvgIterations);
        state.counters["wins"] = static_cast<double>(_wins);
        state.counters["unfinished"] = static_cast<double>(_timeouts);
    }

private:
    bool Restart(std::string& why) {
        Gameplay::MainGameplayFactory* factory = _game.Factory();
        if (factory == nullptr) {
            why = "the level factory is gone";
            return false;
        }
        _game.Levels().CurrentLevel = _level;
        Engine::Input::Of(_game.World()).ClearScript();  // the finger of an unfinished tap is lifted
        factory->NextLevel();
        if (!_game.StepUntil([&] { return !factory->IsBuilding(); }, MaxFramesToStart)) {
            why = "level " + std::to_string(_level) + " was never built again";
            return false;
        }
        _game.Step();  // the old level is removed at the end of this frame
        _levelStart = _game.Now();
        _nextTap = 0;
        return true;
    }

    void Tap(const std::vector<ToiletRollBase*>& rolls) {
        if (_game.Frame() < _nextTap) {
            return;
        }
        Engine::Camera* camera = Engine::Camera::Main(_game.World());
        if (camera == nullptr) {
            return;
        }
        std::vector<ToiletRollBase*> resting;
        std::copy_if(rolls.begin(), rolls.end(), std::back_inserter(resting),
                     [](auto* r) { return Resting(*r); });
        std::stable_sort(resting.begin(), resting.end(),
                         [](auto* a, auto* b) { return RestingLevel(*a) > RestingLevel(*b); });
        for (ToiletRollBase* roll : resting) {
            // A little above the middle of the roll's body, where it shows from the camera.
            const Engine::Vec3 body =
                roll->GetObject().ChildAt(0).GetTransform().Position() + Engine::Vec3(0, 0.25f, 0);
            const Engine::Vec3 screen = camera->WorldToScreenPoint(body);
            // The input handler clicks the first volume on the ray: a roll rolling over this one
            // would take the tap and turn back, so such a roll waits.
            const auto hit = Engine::PhysicsWorld::Of(_game.World())
                                 .Raycast(camera->ScreenPointToRay({screen.x, screen.y, 0.0f}));
            const auto* volume =
                hit ? hit->Collider->GetObject().GetComponent<Gameplay::BaseToiletRoll::ToiletRollCollider>()
                    : nullptr;
            if (volume == nullptr || volume->GetToiletRollBase() != roll) {
                continue;
            }
            Engine::Input::Of(_game.World()).ScriptTap(_game.Frame() + 1, {screen.x, screen.y});
            _nextTap = _game.Frame() + FramesBetweenTaps;
            return;
        }
    }

    void Click(const std::vector<ToiletRollBase*>& rolls) {
        float top = 0.0f;
        for (ToiletRollBase* roll : rolls) {
            if (!roll->IsFinish()) {
                top = std::max(top, RestingLevel(*roll));
            }
        }
        for (ToiletRollBase* roll : rolls) {
            if (Resting(*roll) && RestingLevel(*roll) >= top - 0.01f) {
                roll->ClickHandler();
            }
        }
    }

    Game& _game;
    int _level;
    Moves _moves;
    double _levelStart = 0.0;
    std::uint64_t _nextTap = 0;
    int _inMotion = 0;
    bool _tableFull = false;
    int _wins = 0;
    int _timeouts = 0;
};

// One World::Step per iteration, timed alone, with the player's moves in between. Besides the
// time of every frame, "full_table_ms" is the mean frame while no roll has left the table yet.
void PlayFrames(benchmark::State& state, Game& game, Player& player) {
    double inMotion = 0.0;
    double fullTableSeconds = 0.0;
    std::int64_t fullTableFrames = 0;
    std::string why;
    for (auto _ : state) {
        if (!player.PrepareFrame(why)) {
            state.SkipWithError(why.c_str());
            break;
        }
        inMotion += player.InMotionNow();
        const auto start = Clock::now();
        game.World().Step(Dt);
        const double seconds = Seconds(start, Clock::now());
        state.SetIterationTime(seconds);
        if (player.TableFull()) {
            fullTableSeconds += seconds;
            ++fullTableFrames;
        }
    }
    player.Report(state, inMotion);
    if (fullTableFrames > 0) {
        state.counters["full_table_ms"] = fullTableSeconds * 1e3 / static_cast<double>(fullTableFrames);
    }
}

// "The last roll": eleven rolls, as many as the spiral of level 38 and more than any other: two
// towers of three, two chains of gates on blocks of two heights on either side of one table roll.
constexpr int WholeTableLevel = 50;
// A figure at the whole table: two stacks of three, a gate beside the figure's roll's path,
// a roll in front, and the figure with its cabin.
constexpr int BusiestStickmanLevel = 19;

// The level from a save file, in a copy of the content under dir, the curtain lifted. nullptr,
// with the benchmark skipped, when the game never got there.
std::unique_ptr<Game> StartLevel(benchmark::State& state, const ScratchDir& dir, int level) {
    const auto content = CopyContent(dir);
    WriteSave(dir.Path() / "data", level, level - 1);
    auto game = std::make_unique<Game>(content, dir.Path() / "data");
    std::string why;
    if (!StartPlaying(*game, "Level " + std::to_string(level), why)) {
        state.SkipWithError(why.c_str());
        return nullptr;
    }
    return game;
}

// --- A frame of the whole table ---------------------------------------------------------------------

// The whole table from a save file, the curtain lifted, then played by taps. Only frames with a
// roll in motion are timed: physics (fixed steps of 0.02 s, so a frame runs none or one), the
// rolls' clips and contacts, tweens, hooks, and the taps arriving through the input handler.
void BM_PlayFrameWholeTable(benchmark::State& state) {
    Engine::Log::SetLevel(Engine::LogLevel::Warn);
    ScratchDir dir("wholetable");
    const auto started = StartLevel(state, dir, WholeTableLevel);
    if (!started) {
        return;
    }
    Game& game = *started;
    Player player(game, WholeTableLevel, Player::Moves::Taps);
    PlayFrames(state, game, player);
}
BENCHMARK(BM_PlayFrameWholeTable)->UseManualTime()->Unit(benchmark::kMicrosecond);

// --- A frame while a stick figure walks -------------------------------------------------------------

// A figure of the level between its grab and its arrival: turning, then walking to the cabin.
bool FigureWalking(Game& game) {
    Gameplay::GameController* controller = game.Controller();
    const auto* figure = controller != nullptr
                             ? controller->GetObject()
                                   .GetComponentInChildren<Gameplay::BaseToiletRoll::WithStickman::Stickman>()
                             : nullptr;
    return figure != nullptr && figure->IsGrab() && !figure->HasArrived();
}

// The busiest stickman level played by taps, as above; only the frames in which its figure turns
// and walks are timed: its model's turn and walk tweens, its clips and the cabin's on top of the
// rolls, physics and whatever else the taps set going. Between timed frames the player's moves
// (and the restarts once the level is won) run untimed until the figure walks again.
void BM_PlayFrameStickmanWalking(benchmark::State& state) {
    Engine::Log::SetLevel(Engine::LogLevel::Warn);
    ScratchDir dir("stickman");
    const auto started = StartLevel(state, dir, BusiestStickmanLevel);
    if (!started) {
        return;
    }
    Game& game = *started;
    Player player(game, BusiestStickmanLevel, Player::Moves::Taps);
    std::string why;
    for (auto _ : state) {
        int untimed = 0;
        while (!FigureWalking(game) && untimed < MaxFramesToStart * 10) {
            if (!player.PrepareFrame(why)) {
                break;
            }
            game.Step();
            ++untimed;
        }
        if (!FigureWalking(game)) {
            state.SkipWithError(why.empty() ? "the stick figure never set off with its roll" : why.c_str());
            break;
        }
        game.Assets().WaitForWorker();
        const auto start = Clock::now();
        game.World().Step(Dt);
        state.SetIterationTime(Seconds(start, Clock::now()));
    }
    player.Report(state, 0.0);
}
BENCHMARK(BM_PlayFrameStickmanWalking)->UseManualTime()->Unit(benchmark::kMicrosecond);

// --- NextLevel with a cached template -------------------------------------------------------------

// The whole table rebuilt through MainGameplayFactory::NextLevel() while the factory's asset provider
// already holds its template. Timed: the call (the old level destroyed, every tween killed, the
// touches dropped, the template instantiated through the main scene's container with injection,
// the controller constructed, the windows given their adapters) and any frames until the factory
// reports the build finished; with the template cached that is none, and "frames" says so. The
// frame after, in which the old level is removed and the new one's Start hooks run, is timed apart
// as "next_frame_ms". The asset system's load count must not move: the cache answered.
void BM_NextLevelCachedTemplate(benchmark::State& state) {
    Engine::Log::SetLevel(Engine::LogLevel::Warn);
    ScratchDir dir("nextlevel");
    const auto started = StartLevel(state, dir, WholeTableLevel);
    if (!started) {
        return;
    }
    Game& game = *started;
    Gameplay::MainGameplayFactory& factory = *game.Factory();
    const std::size_t loads = game.Assets().LoadCount();
    double frames = 0.0;
    double nextFrame = 0.0;
    for (auto _ : state) {
        const Gameplay::GameController* before = game.Controller();
        game.Assets().WaitForWorker();
        const auto start = Clock::now();
        factory.NextLevel();
        int built = 0;
        for (; factory.IsBuilding() && built < MaxFramesToStart; ++built) {
            game.Step();
        }
        const auto end = Clock::now();
        state.SetIterationTime(Seconds(start, end));
        frames += built;

        const Gameplay::GameController* after = game.Controller();
        if (factory.IsBuilding() || after == nullptr || after == before ||
            after->GetObject().Name() != "Level " + std::to_string(WholeTableLevel)) {
            state.SkipWithError("NextLevel() did not build a new level of the whole table");
            break;
        }
        if (game.Assets().LoadCount() != loads) {
            state.SkipWithError("the level was loaded again: the factory's cache did not answer");
            break;
        }
        game.Assets().WaitForWorker();
        const auto frameStart = Clock::now();
        game.World().Step(Dt);
        nextFrame += Seconds(frameStart, Clock::now());
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["next_frame_ms"] = benchmark::Counter(nextFrame * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NextLevelCachedTemplate)->UseManualTime()->Unit(benchmark::kMicrosecond);

// --- Cold start -----------------------------------------------------------------------------------

// From nothing to the first level playable: a new world, GameSetup::Start on the real content
// (asset system and its worker, every type, the services, the catalog, the scenes "Initial" then
// "Main", the start-up states, the level template), then fixed frames until GameLoopState has been
// entered. No save file, so it is a first start at level 1. Files come from the warm file cache,
// and all but the first start in this process find the code paged in, symbols bound and
// first-use statics made: the first start of a fresh process costs more, and
// BM_ProcessHeadlessSixFrames has it.
// Not timed: tearing the world down afterwards.
void BM_ColdStartToGameLoop(benchmark::State& state) {
    Engine::Log::SetLevel(Engine::LogLevel::Warn);
    ScratchDir dir("coldstart");
    const auto content = SourceContent();
    const auto data = dir.Path() / "data";
    double frames = 0.0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        const auto start = Clock::now();
        auto game = std::make_unique<Game>(content, data);
        int stepped = 0;
        for (; !game->InGameLoop() && stepped < MaxFramesToStart; ++stepped) {
            game->Step();
        }
        const auto end = Clock::now();
        if (!game->InGameLoop() || game->Controller() == nullptr ||
            game->Controller()->GetObject().Name() != "Level 1") {
            state.SkipWithError("the game never entered the game loop on level 1");
            break;
        }
        state.SetIterationTime(Seconds(start, end));
        frames += stepped;
        game.reset();
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ColdStartToGameLoop)->UseManualTime()->Unit(benchmark::kMillisecond);

// The executable, from spawn to exit: `unroll --headless --fixed-dt 0.0166 --frames 6 --data-dir
// <empty>` on the real content. The game loop begins in the sixth frame (the in-process cold
// start's "frames" counts them); the log must say it began, and the exit must be clean. The process
// writes its save on the way out, as every clean exit does.
void BM_ProcessHeadlessSixFrames(benchmark::State& state) {
    ScratchDir dir("process");
    const std::string exe = UNROLL_EXECUTABLE;
    const std::string data = (dir.Path() / "data").string();
    const std::string content = SourceContent().string();
    const std::string logFile = (dir.Path() / "run.log").string();
    std::vector<std::string> args = {exe,         "--headless", "--fixed-dt",  "0.0166",
                                     "--frames",  "6",          "--data-dir",  data,
                                     "--content", content,      "--log-level", "info"};
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        const auto start = Clock::now();
        pid_t pid = 0;
        int status = 0;
        const int spawned = posix_spawn(&pid, exe.c_str(), &files, nullptr, argv.data(), environ);
        const bool exited = spawned == 0 && waitpid(pid, &status, 0) == pid;
        const auto end = Clock::now();
        std::ifstream in(logFile);
        const std::string log((std::istreambuf_iterator<char>(in)), {});
        if (!exited || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError(("the executable did not exit cleanly: " + exe).c_str());
            break;
        }
        if (log.find("The first level is ready: play begins") == std::string::npos) {
            state.SkipWithError("the executable stopped before the game loop");
            break;
        }
        state.SetIterationTime(Seconds(start, end));
    }
    posix_spawn_file_actions_destroy(&files);
}
BENCHMARK(BM_ProcessHeadlessSixFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- A stress level of 500 rolls ------------------------------------------------------------------

// 500 rolls on the 9 x 13 table, in a table the level rules accept as they accept levels.txt: a
// roll's path may not run through a roll of its own height, nor pass a higher one by a hair. So:
// 7 columns 1.3 apart (the gap beside a roll is wider than a near miss), and along each column 9
// stacks in pairs that roll apart, the first of a pair towards the camera and the second away,
// 1.15 apart within a pair and, between pairs, one path (0.6), one roll (1.0) and a gap (0.05).
// Stacks are eight high (the last layer part full): a roll rests on the one below and is held up
// by it, and the rolls below wait for it. The rows are written as lines of the level table so that
// the reader checks them as it checks levels.txt; the generator then writes them as level 1.
std::string StressLevelTable() {
    constexpr int Rolls = 500;
    constexpr int Columns = 7;
    constexpr float Path = 0.6f;
    constexpr float WithinPair = 1.15f;
    constexpr float BetweenPairs = Path + 2.0f * Tools::LevelGen::RollGeometry::Radius + 0.05f;
    // The first path ends at the table's near limit.
    constexpr float FirstZ =
        -(Tools::LevelGen::RollGeometry::TableHalfZ - 0.5f * Tools::LevelGen::RollGeometry::Width) + Path;
    constexpr int Rows = 9;
    std::ostringstream table;
    table << "level 1 five hundred rolls\n";
    int count = 0;
    for (int layer = 0; count < Rolls; ++layer) {
        const float height = static_cast<float>(layer) * Tools::LevelGen::RollGeometry::StackStep;
        for (int c = 0; c < Columns && count < Rolls; ++c) {
            const float x = -3.9f + static_cast<float>(c) * 7.8f / static_cast<float>(Columns - 1);
            float z = FirstZ;
            for (int r = 0; r < Rows && count < Rolls; ++r, ++count) {
                const bool towardsCamera = r % 2 == 0;
                table << "roll " << x << ' ' << z << ' ' << (towardsCamera ? 180 : 0) << ' ' << height << ' '
                      << Path << '\n';
                z += towardsCamera ? WithinPair : BetweenPairs;
            }
        }
    }
    return table.str();
}

// The generated level as the only level of a copy of the content (DataLevels: one level, no
// tutorials), started with no save file, the curtain lifted. Played by clicks, top level first, the
// whole level at once: 59 rolls, then 63 a layer, and rolls that back up are clicked again when
// they rest. One World::Step is timed, only while rolls are in motion. A level takes some
// 250 such frames and its first ones are the heaviest (the stacks full, every volume touching its
// neighbours), so each run is long enough to play whole levels.
void BM_StressLevel500Rolls(benchmark::State& state) {
    Engine::Log::SetLevel(Engine::LogLevel::Warn);
    ScratchDir dir("stress");
    const auto content = CopyContent(dir);
    try {
        const auto levels = Tools::LevelGen::ParseLevelTable(StressLevelTable(), "stress level");
        Tools::LevelGen::WriteContent(Tools::LevelGen::Generate(levels), content);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    std::ofstream(content / "StaticData" / "DataLevels.json", std::ios::trunc)
        << R"({"record": "StaticDataLevels", "fields": {"LevelsWithTutorial": [], "TotalLevels": 1}})";
    Game game(content, dir.Path() / "data");
    std::string why;
    if (!StartPlaying(game, "Level 1", why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const std::size_t rolls = game.Rolls().size();
    if (rolls != 500) {
        state.SkipWithError(("the stress level has " + std::to_string(rolls) + " rolls, not 500").c_str());
        return;
    }
    Player player(game, 1, Player::Moves::Clicks);
    PlayFrames(state, game, player);
    state.counters["rolls"] = static_cast<double>(rolls);
}
BENCHMARK(BM_StressLevel500Rolls)->UseManualTime()->MinTime(4.0)->Unit(benchmark::kMillisecond);

// --- The frame-cost curve, the removal of a level, the next level ----------------------------------

// N rolls in stacks over the whole table: layer by layer from the table up, every position of the
// 9 x 12 grid, then every position of the 8 x 11 grid set between them, until N rolls stand. Each
// roll rests on the one below it. Built as rows rather than read from a table: the rows of one
// column roll through each other, which the reader refuses for a level players get, and a
// benchmark of the engine's cost per roll wants them packed.
Tools::LevelGen::LevelRow RollCountLevel(int count) {
    Tools::LevelGen::LevelRow level;
    level.Number = 1;
    level.Title = std::to_string(count) + " rolls";
    for (int layer = 0; static_cast<int>(level.Rolls.size()) < count; ++layer) {
        const float height = static_cast<float>(layer) * Tools::LevelGen::RollGeometry::StackStep;
        auto grid = [&](float x0, int columns, float z0, int rows) {
            for (int c = 0; c < columns && static_cast<int>(level.Rolls.size()) < count; ++c) {
                for (int r = 0; r < rows && static_cast<int>(level.Rolls.size()) < count; ++r) {
                    Tools::LevelGen::RollRow roll;
                    roll.X = x0 + static_cast<float>(c);
                    roll.Z = z0 + static_cast<float>(r);
                    roll.Height = height;
                    roll.Length = 1.0f;
                    roll.Line = static_cast<int>(level.Rolls.size()) + 2;
                    level.Rolls.push_back(roll);
                }
            }
        };
        grid(-4.0f, 9, -6.0f, 12);
        grid(-3.5f, 8, -5.5f, 11);
    }
    return level;
}

// The game on a copy of the content whose only level is the table of `count` rolls, started with
// no save file and the curtain lifted; nullptr, with the benchmark skipped, when it did not get
// there.
std::unique_ptr<Game> StartRollCountLevel(benchmark::State& state, const ScratchDir& dir, int count) {
    const auto content = CopyContent(dir);
    try {
        Tools::LevelGen::WriteContent(Tools::LevelGen::Generate({RollCountLevel(count)}), content);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
    std::ofstream(content / "StaticData" / "DataLevels.json", std::ios::trunc)
        << R"({"record": "StaticDataLevels", "fields": {"LevelsWithTutorial": [], "TotalLevels": 1}})";
    auto game = std::make_unique<Game>(content, dir.Path() / "data");
    std::string why;
    if (!StartPlaying(*game, "Level 1", why)) {
        state.SkipWithError(why.c_str());
        return nullptr;
    }
    if (game->Rolls().size() != static_cast<std::size_t>(count)) {
        state.SkipWithError("the level does not have the rolls it was written with");
        return nullptr;
    }
    return game;
}

// One World::Step of a level of range(0) rolls, every roll at rest: nothing tapped, nothing moves.
void BM_RollsAtRest(benchmark::State& state) {
    Engine::Log::SetLevel(Engine::LogLevel::Warn);
    ScratchDir dir("rest");
    const auto game = StartRollCountLevel(state, dir, static_cast<int>(state.range(0)));
    if (!game) {
        return;
    }
    for (auto _ : state) {
        game->Assets().WaitForWorker();
        const auto start = Clock::now();
        game->World().Step(Dt);
        state.SetIterationTime(Seconds(start, Clock::now()));
    }
    state.counters["rolls"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RollsAtRest)
    ->Arg(50)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The same levels played by clicks, top layer first, as BM_StressLevel500Rolls plays: only frames
// with a roll in motion are timed.
void BM_RollsMoving(benchmark::State& state) {
    Engine::Log::SetLevel(Engine::LogLevel::Warn);
    ScratchDir dir("moving");
    const auto game = StartRollCountLevel(state, dir, static_cast<int>(state.range(0)));
    if (!game) {
        return;
    }
    Player player(*game, 1, Player::Moves::Clicks);
    PlayFrames(state, *game, player);
    state.counters["rolls"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RollsMoving)
    ->Arg(50)
    ->Arg(100)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->UseManualTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMicrosecond);

// A level of range(0) rolls rebuilt through NextLevel() from the factory's cache. Timed apart:
// "next_level_ms", the call (old level marked for removal, the new one instantiated and
// constructed); and, as the benchmark's time, the removal of the old level: the end of the next
// frame, from the Render phase (the last before removal) to the frame's return, which is the
// teardown of every object of the old level and physics letting its bodies go. The same two as
// this thread's CPU time: "next_level_cpu_ms" and "removal_cpu_ms".
void BM_RemoveLevel(benchmark::State& state) {
    Engine::Log::SetLevel(Engine::LogLevel::Warn);
    ScratchDir dir("remove");
    const auto started = StartRollCountLevel(state, dir, static_cast<int>(state.range(0)));
    if (!started) {
        return;
    }
    Game& game = *started;
    Gameplay::MainGameplayFactory& factory = *game.Factory();
    Clock::time_point renderPhase;
    double renderPhaseCpu = 0.0;
    game.World().AddPhaseCallback(Engine::FramePhase::Render, [&] {
        renderPhase = Clock::now();
        renderPhaseCpu = ThreadSeconds();
    });
    double nextLevel = 0.0;
    double nextLevelCpu = 0.0;
    double removalCpu = 0.0;
    for (auto _ : state) {
        const Gameplay::GameController* before = game.Controller();
        game.Assets().WaitForWorker();
        const auto start = Clock::now();
        const double startCpu = ThreadSeconds();
        factory.NextLevel();
        nextLevelCpu += ThreadSeconds() - startCpu;
        nextLevel += Seconds(start, Clock::now());
        if (factory.IsBuilding() || game.Controller() == before) {
            state.SkipWithError("NextLevel() did not build the level from the cache at once");
            break;
        }
        game.World().Step(Dt);
        removalCpu += ThreadSeconds() - renderPhaseCpu;
        state.SetIterationTime(Seconds(renderPhase, Clock::now()));
    }
    state.counters["next_level_ms"] = benchmark::Counter(nextLevel * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["next_level_cpu_ms"] =
        benchmark::Counter(nextLevelCpu * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["removal_cpu_ms"] =
        benchmark::Counter(removalCpu * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["rolls"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RemoveLevel)->Arg(500)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// --- Physics once the rolls have gone ----------------------------------------------------------------

// Clicks every resting roll of the highest level still on the table until all have finished.
bool ClearTable(Game& game, std::string& why) {
    for (int frame = 0; frame < 60 * 120; ++frame) {
        const std::vector<ToiletRollBase*> rolls = game.Rolls();
        if (!rolls.empty() &&
            std::all_of(rolls.begin(), rolls.end(), [](auto* r) { return r->IsFinish(); })) {
            return true;
        }
        float top = 0.0f;
        for (ToiletRollBase* roll : rolls) {
            if (!roll->IsFinish()) {
                top = std::max(top, RestingLevel(*roll));
            }
        }
        for (ToiletRollBase* roll : rolls) {
            if (Resting(*roll) && RestingLevel(*roll) >= top - 0.01f) {
                roll->ClickHandler();
            }
        }
        game.Step();
    }
    why = "the table was not cleared within two minutes";
    return false;
}

// One fixed physics step per iteration, timed alone; nothing else of the frame runs.
void PhysicsSteps(benchmark::State& state, Game& game) {
    Engine::PhysicsWorld& physics = Engine::PhysicsWorld::Of(game.World());
    for (auto _ : state) {
        const auto start = Clock::now();
        physics.Simulate(Engine::Time::FixedDeltaTime);
        state.SetIterationTime(Seconds(start, Clock::now()));
    }
}

void BM_PhysicsStepWholeTableAtRest(benchmark::State& state) {
    Engine::Log::SetLevel(Engine::LogLevel::Warn);
    ScratchDir dir("atrest");
    const auto started = StartLevel(state, dir, WholeTableLevel);
    if (!started) {
        return;
    }
    PhysicsSteps(state, *started);
}
BENCHMARK(BM_PhysicsStepWholeTableAtRest)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same table cleared, then thirty seconds of play: what physics still costs for rolls that have
// left the table must not grow with the time spent on the level.
void BM_PhysicsStepThirtySecondsAfterThrow(benchmark::State& state) {
    Engine::Log::SetLevel(Engine::LogLevel::Warn);
    ScratchDir dir("afterthrow");
    const auto started = StartLevel(state, dir, WholeTableLevel);
    if (!started) {
        return;
    }
    Game& game = *started;
    std::string why;
    if (!ClearTable(game, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (int frame = 0; frame < 60 * 30; ++frame) {
        game.Step();
    }
    float lowest = 0.0f;
    for (ToiletRollBase* roll : game.Rolls()) {
        lowest = std::min(lowest, roll->GetTransform().Position().y);
    }
    state.counters["lowest_roll_y"] = lowest;
    PhysicsSteps(state, game);
}
BENCHMARK(BM_PhysicsStepThirtySecondsAfterThrow)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
