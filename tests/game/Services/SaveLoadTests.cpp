// The save file: its exact bytes, round trips, and what happens to files that are not progress.

#include "Services/PersistentProgress/PersistentProgressService.h"
#include "Services/SaveLoad/AtomicFile.h"
#include "Services/SaveLoad/ProgressJson.h"
#include "Services/SaveLoad/SaveLoadService.h"
#include "engine/core/Application.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace {

using Services::PersistentProgress::PersistentProgressService;
using Services::SaveLoad::SaveLoadService;

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

struct SaveFixture : ::testing::Test {
    Testing::TestWorld tw;
    Engine::Application app;
    PersistentProgressService progress;
    std::filesystem::path saveDir;

    void SetUp() override {
        app.SetPersistentDataPath(tw.TempDir());
        saveDir = tw.TempDir() / "Data";
    }
    std::filesystem::path SavePath() const { return saveDir / "SaveData.json"; }
};

TEST_F(SaveFixture, NewProgressIsWrittenInTheCompactFormByteForByte) {
    SaveLoadService service(progress, app);
    EXPECT_TRUE(std::filesystem::is_directory(saveDir))
        << "the constructor makes the directory, not the save";
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    progress.SetProgress(std::make_shared<Data::DataGame>(Services::SaveLoad::ProgressJson::NewProgress()));
    service.SaveProgress();
    EXPECT_EQ(ReadAll(SavePath()), R"({"DataLevels":{"CurrentLevel":1,"CountFinishLevel":0},"CountCoin":0})");
    service.SaveProgress({});
    EXPECT_EQ(ReadAll(SavePath()), R"({"DataLevels":{"CurrentLevel":1,"CountFinishLevel":0},"CountCoin":0})");
}

TEST_F(SaveFixture, WhatIsSavedIsWhatIsLoaded) {
    SaveLoadService service(progress, app);
    auto saved = std::make_shared<Data::DataGame>();
    saved->DataLevels = Data::DataLevels{7, 23};
    saved->CountCoin = 118;
    progress.SetProgress(saved);
    service.SaveProgress();
    EXPECT_EQ(ReadAll(SavePath()),
              R"({"DataLevels":{"CurrentLevel":7,"CountFinishLevel":23},"CountCoin":118})");
    std::shared_ptr<Data::DataGame> loaded = SaveLoadService(progress, app).LoadProgress();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(*loaded, *saved);
}

class Writer final : public Services::PersistentProgress::ISavedProgress {
public:
    int Coins = 0;
    bool Fail = false;
    void LoadProgress(Data::DataGame&) override {}
    void UpdateProgress(Data::DataGame& p) override {
        if (Fail) {
            throw std::runtime_error("writer broke");
        }
        p.CountCoin += Coins;
    }
};

TEST_F(SaveFixture, WritersRunInOrderAndAFailingWriterLeavesTheFileAlone) {
    SaveLoadService service(progress, app);
    progress.SetProgress(std::make_shared<Data::DataGame>(Services::SaveLoad::ProgressJson::NewProgress()));
    Writer a;
    a.Coins = 2;
    Writer b;
    b.Coins = 3;
    service.SaveProgress({&a, &b});
    EXPECT_EQ(progress.Progress()->CountCoin, 5);
    const std::string before = ReadAll(SavePath());
    b.Fail = true;
    EXPECT_THROW(service.SaveProgress({&a, &b}), std::runtime_error);
    EXPECT_EQ(ReadAll(SavePath()), before);
}

TEST_F(SaveFixture, NoFileOrAnEmptyFileGivesNothing) {
    SaveLoadService service(progress, app);
    EXPECT_EQ(service.LoadProgress(), nullptr);
    WriteAll(SavePath(), "");
    EXPECT_EQ(service.LoadProgress(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(SavePath())) << "an empty file is simply no progress";
}

struct BrokenCase {
    const char* Name;
    std::string Text;
};

class BrokenSave : public SaveFixture, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSave, IsKeptAsCorruptAndTheGameStartsAfresh) {
    std::filesystem::create_directories(saveDir);
    const std::string corrupt = SavePath().string() + ".corrupt";
    WriteAll(corrupt, "an older broken save");
    WriteAll(SavePath(), GetParam().Text);
    SaveLoadService service(progress, app);
    EXPECT_EQ(service.LoadProgress(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_EQ(ReadAll(corrupt), GetParam().Text) << "the unreadable file is kept, not destroyed";
    EXPECT_TRUE(tw.Log().Contains("could not be read"));
}

std::string RandomBytes() {
    std::mt19937 rng(99);
    std::string s(200, '\0');
    for (char& c : s) {
        c = static_cast<char>(rng() & 0xff);
    }
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSave,
    ::testing::Values(BrokenCase{"Truncated", R"({"DataLevels":{"CurrentLevel":4,"CountFin)"},
                      BrokenCase{"RandomBytes", RandomBytes()}, BrokenCase{"NotAnObject", "[1,2,3]"},
                      BrokenCase{"WrongKind", R"({"DataLevels":{"CurrentLevel":"four"},"CountCoin":1})"},
                      BrokenCase{"LevelsNotAnObject", R"({"DataLevels":3,"CountCoin":1})"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct MendCase {
    const char* Name;
    const char* Text;
    Data::DataLevels Levels;
    std::int32_t Coins;
};

class MendedSave : public SaveFixture, public ::testing::WithParamInterface<MendCase> {};

TEST_P(MendedSave, MissingKeysAndImpossibleCountsTakeNewProgressValues) {
    std::filesystem::create_directories(saveDir);
    WriteAll(SavePath(), GetParam().Text);
    std::shared_ptr<Data::DataGame> loaded = SaveLoadService(progress, app).LoadProgress();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(*loaded->DataLevels, GetParam().Levels);
    EXPECT_EQ(loaded->CountCoin, GetParam().Coins);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MendedSave,
    ::testing::Values(MendCase{"OnlyCoins", R"({"CountCoin":12})", {1, 0}, 12},
                      MendCase{
                          "NoCoins", R"({"DataLevels":{"CurrentLevel":5,"CountFinishLevel":9}})", {5, 9}, 0},
                      MendCase{"EmptyObject", "{}", {1, 0}, 0},
                      MendCase{"Negative",
                               R"({"DataLevels":{"CurrentLevel":-3,"CountFinishLevel":-1},"CountCoin":-8})",
                               {1, 0},
                               0},
                      MendCase{"LevelZero",
                               R"({"DataLevels":{"CurrentLevel":0,"CountFinishLevel":2},"CountCoin":3})",
                               {1, 2},
                               3}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SaveFixture, ACrashBeforeTheRenameLeavesTheOldSave) {
    SaveLoadService service(progress, app);
    auto p = std::make_shared<Data::DataGame>(Services::SaveLoad::ProgressJson::NewProgress());
    p->CountCoin = 40;
    progress.SetProgress(p);
    service.SaveProgress();
    const std::string good = ReadAll(SavePath());
    // The process dies after writing the new text to the temporary file, before the rename.
    Services::SaveLoad::AtomicFile::WriteTemporary(SavePath(), R"({"DataLevels":{"Curr)");
    std::shared_ptr<Data::DataGame> loaded = SaveLoadService(progress, app).LoadProgress();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->CountCoin, 40);
    EXPECT_EQ(ReadAll(SavePath()), good);
    p->CountCoin = 41;
    service.SaveProgress();
    EXPECT_EQ(SaveLoadService(progress, app).LoadProgress()->CountCoin, 41)
        << "the next save replaces the leftover";
}

}  // namespace
