// The writer that save_kill.sh kills: the game's own save path (SaveLoadService over a
// PersistentProgressService and an Application whose data path is DIR), saving ever higher
// progress as fast as it can until it is killed. It goes on from what DIR holds, so a kill that
// lost a save shows up as a counter that went back.
//
//   save_writer_for_kill_test --write DIR   saves n = 1, 2, 3, ... above the saved count
//   save_writer_for_kill_test --check FILE  prints "CurrentLevel CountFinishLevel CountCoin" of a
//                                           save file; exits 1 when it holds no progress

#include "Services/PersistentProgress/PersistentProgressService.h"
#include "Services/SaveLoad/ProgressJson.h"
#include "Services/SaveLoad/SaveLoadService.h"
#include "engine/core/Application.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using Services::SaveLoad::ProgressJson;

// The level a count of wins points at: the fifteen levels in a cycle, so that CurrentLevel stays
// in range while the counters grow.
constexpr int LevelCount = 15;
// A writer whose killer died must not write for ever.
constexpr auto MostRunTime = std::chrono::seconds(60);

int Write(const std::string& dir) {
    Engine::Application application;
    application.SetPersistentDataPath(dir);
    Services::PersistentProgress::PersistentProgressService progressService;
    Services::SaveLoad::SaveLoadService saves(progressService, application);

    std::shared_ptr<Data::DataGame> progress = saves.LoadProgress();
    if (!progress) {
        progress = std::make_shared<Data::DataGame>(ProgressJson::NewProgress());
    }
    progressService.SetProgress(progress);

    const auto stopAt = std::chrono::steady_clock::now() + MostRunTime;
    for (std::int32_t n = progress->CountCoin + 1; std::chrono::steady_clock::now() < stopAt; ++n) {
        progress->DataLevels->CountFinishLevel = n;
        progress->DataLevels->CurrentLevel = n % LevelCount + 1;
        progress->CountCoin = n;
        saves.SaveProgress();
    }
    std::fprintf(stderr, "save writer: not killed within %lld s\n",
                 static_cast<long long>(MostRunTime.count()));
    return 1;
}

int Check(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "save writer: cannot open %s\n", file.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string whyNot;
    const std::optional<Data::DataGame> progress = ProgressJson::Read(text.str(), whyNot);
    if (!progress) {
        std::fprintf(stderr, "save writer: %s holds no progress: %s\n", file.c_str(), whyNot.c_str());
        return 1;
    }
    std::cout << progress->DataLevels->CurrentLevel << ' ' << progress->DataLevels->CountFinishLevel << ' '
              << progress->CountCoin << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s --write DIR | --check FILE\n", argv[0]);
        return 2;
    }
    const std::string_view mode = argv[1];
    try {
        if (mode == "--write") {
            return Write(argv[2]);
        }
        if (mode == "--check") {
            return Check(argv[2]);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "save writer: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "save writer: unknown mode %s\n", argv[1]);
    return 2;
}
