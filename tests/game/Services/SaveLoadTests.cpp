// The save file: its exact bytes, round trips, and what happens to files that are not progress.

#include "Services/PersistentProgress/PersistentProgressService.h"
#include "Services/SaveLoad/AtomicFile.h"
#include "Services/SaveLoad/ProgressJson.h"
#include "Services/SaveLoad/SaveLoadService.h"
#include "engine/core/Application.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>
#include <sstream>

namespace {

using Services::PersistentProgress::PersistentProgressService;
using Services::SaveLoad::SaveLoadService;

// Drives the save service against real files in a temporary directory and checks both the bytes on
// disk and the progress that comes back. The fixture points the application at that directory; a
// test then puts progress into the shared progress service or plants something at the save path,
// and a SaveLoadService does the work. Order matters, because the service already creates, claims
// and sweeps its folder in the constructor: whatever it must find there has to be in place first.
// The parameterised suites run tables of broken, mendable and odd inputs through one test body
// each.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The parent directory must already exist: an ofstream creates no
// directories, and a failed open goes unreported here.
void WriteAll(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Members are destroyed in reverse order, so progress and app go before the world that owns the
// temporary directory. Services are locals of the test bodies and end earlier still, while the
// objects they were built with are alive.
struct SaveFixture : ::testing::Test {
    Testing::TestWorld tw;
    Engine::Application app;
    PersistentProgressService progress;
    std::filesystem::path saveDir;

    // Only names the Data directory and does not create it. The service's constructor does that,
    // so a test that plants a file before building a service must call create_directories first.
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
    // An explicitly empty writer list must give the same bytes as the call without one, and a
    // second save replaces the text instead of adding to it.
    service.SaveProgress({});
    EXPECT_EQ(ReadAll(SavePath()), R"({"DataLevels":{"CurrentLevel":1,"CountFinishLevel":0},"CountCoin":0})");
}

// The values 7, 23 and 118 differ from each other and from new progress (1, 0, 0), so a swapped,
// dropped or defaulted field would show.
TEST_F(SaveFixture, WhatIsSavedIsWhatIsLoaded) {
    SaveLoadService service(progress, app);
    auto saved = std::make_shared<Data::DataGame>();
    saved->DataLevels = Data::DataLevels{7, 23};
    saved->CountCoin = 118;
    progress.SetProgress(saved);
    service.SaveProgress();
    EXPECT_EQ(ReadAll(SavePath()),
              R"({"DataLevels":{"CurrentLevel":7,"CountFinishLevel":23},"CountCoin":118})");
    // The first service still holds the folder, so this second one can only read, which is enough
    // for loading. The comparison below is by value, on the pointed-to progress.
    std::shared_ptr<Data::DataGame> loaded = SaveLoadService(progress, app).LoadProgress();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(*loaded, *saved);
}

// Adds its coins on each update, so the effects of several writers add up. With Fail set it throws
// before touching the count.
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
    // New progress has 0 coins, so 0 + 2 + 3 = 5 shows that both writers changed the progress held
    // by the service, not a copy made for the file.
    service.SaveProgress({&a, &b});
    EXPECT_EQ(progress.Progress()->CountCoin, 5);
    const std::string before = ReadAll(SavePath());
    // The exception from b has to reach the caller, and the file must keep the bytes of the first
    // save. The count in memory is not checked after this, since a may already have added its
    // coins again.
    b.Fail = true;
    EXPECT_THROW(service.SaveProgress({&a, &b}), std::runtime_error);
    EXPECT_EQ(ReadAll(SavePath()), before);
}

// Null means there is no progress to load. Unlike the texts in BrokenSave, an empty file stays at
// its path and is not moved aside.
TEST_F(SaveFixture, NoFileOrAnEmptyFileGivesNothing) {
    SaveLoadService service(progress, app);
    EXPECT_EQ(service.LoadProgress(), nullptr);
    WriteAll(SavePath(), "");
    EXPECT_EQ(service.LoadProgress(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(SavePath())) << "an empty file is simply no progress";
}

// Text is a std::string, not a C string, because random bytes may contain zeros that would cut it
// short. Name becomes part of the test's name, so it must be unique in the table and made of
// letters and digits.
struct BrokenCase {
    const char* Name;
    std::string Text;
};

// SaveFixture is already a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BrokenSave : public SaveFixture, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSave, IsKeptBesideAnOlderKeptCopyAndTheGameStartsAfresh) {
    std::filesystem::create_directories(saveDir);
    const std::string corrupt = SavePath().string() + ".corrupt";
    // Takes the first kept name on purpose, so the service has to move on to the next one,
    // SaveData.json.corrupt.2.
    WriteAll(corrupt, "an older broken save");
    WriteAll(SavePath(), GetParam().Text);
    SaveLoadService service(progress, app);
    EXPECT_EQ(service.LoadProgress(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_EQ(ReadAll(corrupt), "an older broken save") << "an earlier kept copy is never written over";
    EXPECT_EQ(ReadAll(corrupt + ".2"), GetParam().Text) << "the unreadable file is kept, not destroyed";
    EXPECT_TRUE(tw.Log().Contains("could not be read"));
    EXPECT_TRUE(service.IsSaving()) << "with the bad file out of the way, the new progress can be saved";
}

// The fixed seed gives the same 200 bytes on every run, so a failure can be repeated.
std::string RandomBytes() {
    std::mt19937 rng(99);
    std::string s(200, '\0');
    for (char& c : s) {
        c = static_cast<char>(rng() & 0xff);
    }
    return s;
}

// Some of these are not JSON at all, others are valid JSON of the wrong shape. Fraction fails
// because 2.5 is no whole number, while MendedSave accepts 5.0. DeepNesting has 100000 open
// brackets, enough to exhaust the stack of a parser that recurses without a depth limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSave,
    ::testing::Values(BrokenCase{"Truncated", R"({"DataLevels":{"CurrentLevel":4,"CountFin)"},
                      BrokenCase{"RandomBytes", RandomBytes()}, BrokenCase{"NotAnObject", "[1,2,3]"},
                      BrokenCase{"WrongKind", R"({"DataLevels":{"CurrentLevel":"four"},"CountCoin":1})"},
                      BrokenCase{"LevelsNotAnObject", R"({"DataLevels":3,"CountCoin":1})"},
                      BrokenCase{"Fraction", R"({"DataLevels":{"CurrentLevel":2.5},"CountCoin":1})"},
                      BrokenCase{"DeepNesting", std::string(100000, '[') + std::string(100000, ']')}),
    [](const auto& info) { return std::string(info.param.Name); });

// Text is what stands in the file; Levels and Coins are what must come out of the load.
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
    // The temporary service is gone after this statement; the loaded progress lives on through its
    // shared pointer.
    std::shared_ptr<Data::DataGame> loaded = SaveLoadService(progress, app).LoadProgress();
    ASSERT_NE(loaded, nullptr);
    // The levels must be present even when the file has no DataLevels key, as in EmptyObject.
    EXPECT_EQ(*loaded->DataLevels, GetParam().Levels);
    EXPECT_EQ(loaded->CountCoin, GetParam().Coins);
}

// A missing key takes its value from new progress: level 1, 0 finished, 0 coins. Negative counts
// become 0, but the current level is kept even at -3 or 0, so code that uses it must cope with
// such values. Clamping and mending combine: a huge negative CountFinishLevel ends at 0, not at
// the lowest 32-bit number, and 1e12 coins end at 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Cases, MendedSave,
    ::testing::Values(
        MendCase{"OnlyCoins", R"({"CountCoin":12})", {1, 0}, 12},
        MendCase{"NoCoins", R"({"DataLevels":{"CurrentLevel":5,"CountFinishLevel":9}})", {5, 9}, 0},
        MendCase{"EmptyObject", "{}", {1, 0}, 0},
        MendCase{"Negative",
                 R"({"DataLevels":{"CurrentLevel":-3,"CountFinishLevel":-1},"CountCoin":-8})",
                 {-3, 0},
                 0},
        MendCase{"LevelZero",
                 R"({"DataLevels":{"CurrentLevel":0,"CountFinishLevel":2},"CountCoin":3})",
                 {0, 2},
                 3},
        // Numbers beyond 32 bits are clamped, and the rest of the progress is kept.
        MendCase{"CoinsAbove32Bits",
                 R"({"DataLevels":{"CurrentLevel":4,"CountFinishLevel":3},"CountCoin":3000000000})",
                 {4, 3},
                 2147483647},
        MendCase{"CoinsAtTheTopOf64Bits",
                 R"({"DataLevels":{"CurrentLevel":4,"CountFinishLevel":3},"CountCoin":18446744073709551615})",
                 {4, 3},
                 2147483647},
        MendCase{
            "BeyondAny64BitNumber",
            R"({"DataLevels":{"CurrentLevel":99999999999999999999999,"CountFinishLevel":-99999999999999999999999},"CountCoin":7})",
            {2147483647, 0},
            7},
        MendCase{"WholeNumbersWrittenAsFloats",
                 R"({"DataLevels":{"CurrentLevel":5.0,"CountFinishLevel":4e0},"CountCoin":1e12})",
                 {5, 4},
                 2147483647}),
    [](const auto& info) { return std::string(info.param.Name); });

// The half-written text goes to a file of its own, so the save path still holds the complete text
// with 40 coins, and the load must not pick up the leftover.
TEST_F(SaveFixture, ACrashBeforeTheRenameLeavesTheOldSave) {
    SaveLoadService service(progress, app);
    auto p = std::make_shared<Data::DataGame>(Services::SaveLoad::ProgressJson::NewProgress());
    p->CountCoin = 40;
    progress.SetProgress(p);
    service.SaveProgress();
    const std::string good = ReadAll(SavePath());
    // The process dies after writing the new text to its temporary file, before the rename.
    const std::filesystem::path leftover =
        Services::SaveLoad::AtomicFile::WriteTemporary(SavePath(), R"({"DataLevels":{"Curr)");
    std::shared_ptr<Data::DataGame> loaded = SaveLoadService(progress, app).LoadProgress();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->CountCoin, 40);
    EXPECT_EQ(ReadAll(SavePath()), good);
    EXPECT_TRUE(std::filesystem::exists(leftover))
        << "a second copy of the game never sweeps the writer's files";
    // p is the object already handed to the progress service, so changing it changes what the next
    // save writes. The leftover must not get in the way of that save.
    p->CountCoin = 41;
    service.SaveProgress();
    EXPECT_EQ(SaveLoadService(progress, app).LoadProgress()->CountCoin, 41);
}

TEST_F(SaveFixture, TheFoldersWriterSweepsWhatCrashedSavesLeft) {
    std::filesystem::create_directories(saveDir);
    WriteAll(SavePath(), R"({"CountCoin":3})");
    const auto a = Services::SaveLoad::AtomicFile::WriteTemporary(SavePath(), "half a sa");
    const auto b = Services::SaveLoad::AtomicFile::WriteTemporary(SavePath(), "another");
    // This fixed name is swept as well, although WriteTemporary did not produce it. Notes.txt
    // below marks the limit: a file that does not belong to the save stays.
    WriteAll(saveDir / "SaveData.json.tmp", "what older builds left");
    WriteAll(saveDir / "Notes.txt", "not ours");
    // The sweep happens in the constructor, as the checks below run before any load or save. No
    // other service holds the folder, so this one is its writer.
    SaveLoadService service(progress, app);
    EXPECT_FALSE(std::filesystem::exists(a));
    EXPECT_FALSE(std::filesystem::exists(b));
    EXPECT_FALSE(std::filesystem::exists(saveDir / "SaveData.json.tmp"));
    EXPECT_EQ(ReadAll(saveDir / "Notes.txt"), "not ours");
    EXPECT_EQ(service.LoadProgress()->CountCoin, 3);
}

// Whatever stands at the save path that is not a save of a sane size is moved aside untouched,
// read no further than it must (a pipe with no writer would block a plain read for ever), and the
// game starts afresh and saves.
struct StrangeCase {
    const char* Name;
    // Receives the save path and puts the strange object there; the parent directory already
    // exists by then.
    std::function<void(const std::filesystem::path&)> Make;
    // A piece of the logged reason, so each kind of object has to be recognised for what it is.
    const char* Why;
};

class StrangeSave : public SaveFixture, public ::testing::WithParamInterface<StrangeCase> {};

TEST_P(StrangeSave, IsMovedAsideNotReadAndNotWrittenOver) {
    std::filesystem::create_directories(saveDir);
    GetParam().Make(SavePath());
    // symlink_status does not follow links, so a link is recorded as a link, not as the device
    // behind it, and a loop causes no error. It must be taken before the load, which moves the
    // object away.
    const auto kind = std::filesystem::symlink_status(SavePath()).type();
    SaveLoadService service(progress, app);
    EXPECT_EQ(service.LoadProgress(), nullptr);
    EXPECT_TRUE(tw.Log().Contains(GetParam().Why));
    const std::filesystem::path kept = SavePath().string() + ".corrupt";
    EXPECT_EQ(std::filesystem::symlink_status(kept).type(), kind) << "what was there is kept as it was";
    progress.SetProgress(std::make_shared<Data::DataGame>(Services::SaveLoad::ProgressJson::NewProgress()));
    service.SaveProgress();
    EXPECT_EQ(ReadAll(SavePath()), R"({"DataLevels":{"CurrentLevel":1,"CountFinishLevel":0},"CountCoin":0})");
}

// FarTooLarge is valid JSON padded with 2097152 blanks, so its size alone can rule it out.
// /dev/zero has no end, so reading it to the end would not finish.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrangeSave,
    ::testing::Values(
        StrangeCase{"AFolder",
                    [](const auto& p) {
                        // A folder with something in it cannot be cleared by a plain remove; it
                        // has to be moved as a whole.
                        std::filesystem::create_directories(p / "inside");
                        WriteAll(p / "inside" / "keep.txt", "x");
                    },
                    "it is a folder"},
        StrangeCase{"APipe", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "it is a pipe"},
        StrangeCase{"ALinkToADevice", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
                    "it is a device"},
        StrangeCase{"ALinkLoop", [](const auto& p) { std::filesystem::create_symlink(p, p); },
                    "it cannot be opened"},
        StrangeCase{
            "FarTooLarge",
            [](const auto& p) { WriteAll(p, R"({"CountCoin":1)" + std::string(2 * 1024 * 1024, ' ') + "}"); },
            "bytes long"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Mode 0 stops the file from being opened but not from being renamed, because a rename needs write
// permission on the directory. That is why the service can still put it aside.
TEST_F(SaveFixture, ASaveThatCannotBeOpenedIsKept) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root from reading";
    }
    std::filesystem::create_directories(saveDir);
    WriteAll(SavePath(), R"({"CountCoin":9})");
    ::chmod(SavePath().c_str(), 0);
    SaveLoadService service(progress, app);
    EXPECT_EQ(service.LoadProgress(), nullptr);
    EXPECT_TRUE(tw.Log().Contains("it cannot be opened"));
    const std::filesystem::path kept = SavePath().string() + ".corrupt";
    ::chmod(kept.c_str(), 0644);
    // The mode travels with the rename, so the kept copy had to be made readable before its text
    // could be compared.
    EXPECT_EQ(ReadAll(kept), R"({"CountCoin":9})");
}

// A data directory the game cannot use: it plays on, writes nothing, says so once, and the
// application hears of it (the headless exit code tells).
struct FolderCase {
    const char* Name;
    // Builds the obstacle inside the temporary directory and returns the path to use as the data
    // directory.
    std::function<std::filesystem::path(const std::filesystem::path& tmp)> Make;
};

class UnusableFolder : public SaveFixture, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(UnusableFolder, PlaysWithoutSavingAfterOneWarning) {
    // Replaces the path from SetUp, and must come before the service is built, because the
    // constructor is what tries the folder.
    app.SetPersistentDataPath(GetParam().Make(tw.TempDir()));
    SaveLoadService service(progress, app);
    EXPECT_FALSE(service.IsSaving());
    EXPECT_EQ(service.LoadProgress(), nullptr);
    progress.SetProgress(std::make_shared<Data::DataGame>(Services::SaveLoad::ProgressJson::NewProgress()));
    EXPECT_NO_THROW(service.SaveProgress());
    EXPECT_NO_THROW(service.SaveProgress());
    // Exactly one warning for the construction, the load and both saves together.
    EXPECT_EQ(tw.Log().CountContaining("will not be saved"), 1u);
    ASSERT_TRUE(app.SaveFailure().has_value());
    EXPECT_EQ(*app.SaveFailure(), service.WhyNotSaving());
}

// A directory cannot be made where a file stands or below one, and a link that points to itself
// does not resolve to any place.
INSTANTIATE_TEST_SUITE_P(Cases, UnusableFolder,
                         ::testing::Values(FolderCase{"IsAFile",
                                                      [](const auto& tmp) {
                                                          WriteAll(tmp / "data", "a file");
                                                          return tmp / "data";
                                                      }},
                                           FolderCase{"LiesBelowAFile",
                                                      [](const auto& tmp) {
                                                          WriteAll(tmp / "file", "a file");
                                                          return tmp / "file" / "x";
                                                      }},
                                           FolderCase{"IsALinkLoop",
                                                      [](const auto& tmp) {
                                                          std::filesystem::create_symlink(tmp / "loop",
                                                                                          tmp / "loop");
                                                          return tmp / "loop";
                                                      }}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SaveFixture, ASecondCopyOfTheGameOnOneFolderReadsButDoesNotWrite) {
    // Held by pointer so that the test can end it midway and free the folder.
    auto first = std::make_unique<SaveLoadService>(progress, app);
    auto p = std::make_shared<Data::DataGame>(Services::SaveLoad::ProgressJson::NewProgress());
    p->CountCoin = 5;
    progress.SetProgress(p);
    first->SaveProgress();

    // A separate application and progress service play the second copy, yet both live in one
    // process. The claim on the folder must therefore also hold between two services of the same
    // process.
    Engine::Application secondApp;
    secondApp.SetPersistentDataPath(tw.TempDir());
    PersistentProgressService secondProgress;
    SaveLoadService second(secondProgress, secondApp);
    EXPECT_FALSE(second.IsSaving());
    EXPECT_TRUE(tw.Log().Contains("another copy of the game is using it"));
    ASSERT_NE(second.LoadProgress(), nullptr);
    auto other = std::make_shared<Data::DataGame>(Services::SaveLoad::ProgressJson::NewProgress());
    other->CountCoin = 999;
    secondProgress.SetProgress(other);
    // The call returns without an exception, and the 999 coins must not reach the file.
    second.SaveProgress();
    EXPECT_EQ(first->LoadProgress()->CountCoin, 5) << "only the first copy writes";
    EXPECT_TRUE(first->IsSaving());

    first.reset();  // the folder is free again for the next start
    // The second service is still alive here, so one that failed to claim the folder must not keep
    // others from claiming it.
    SaveLoadService third(secondProgress, secondApp);
    EXPECT_TRUE(third.IsSaving());
}

TEST_F(SaveFixture, AFailedSaveIsReportedAndTheNextGoodOneClearsTheNotice) {
    SaveLoadService service(progress, app);
    progress.SetProgress(std::make_shared<Data::DataGame>(Services::SaveLoad::ProgressJson::NewProgress()));
    // A folder at the save path makes the final rename fail. It is created after the service has
    // claimed the directory, and nothing is loaded, so it is not moved aside first.
    std::filesystem::create_directories(SavePath() / "in the way");
    // A service that owns its folder throws when a write fails, whereas in UnusableFolder saving
    // quietly does nothing.
    EXPECT_THROW(service.SaveProgress(), std::runtime_error);
    EXPECT_FALSE(service.IsSaving());
    EXPECT_TRUE(app.SaveFailure().has_value());
    int leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(saveDir)) {
        leftovers += Services::SaveLoad::AtomicFile::IsTemporaryFor(SavePath(), entry.path()) ? 1 : 0;
    }
    EXPECT_EQ(leftovers, 0) << "a failed save leaves no temporary file";
    std::filesystem::remove_all(SavePath());
    // IsSaving() being false after a failed write is not final: the next call tries again, and
    // success clears both the service's state and the application's notice.
    service.SaveProgress();
    EXPECT_TRUE(service.IsSaving());
    EXPECT_FALSE(app.SaveFailure().has_value()) << "the progress was kept after all: the run ends well";
}

}  // namespace
