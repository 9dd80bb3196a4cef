// The settings file beside the save: the mute switch across restarts, and files or directories
// that do not cooperate.

#include "Services/PersistentProgress/PersistentProgressService.h"
#include "Services/SaveLoad/SaveLoadService.h"
#include "Services/Settings/SettingsService.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

using Services::Settings::SettingsService;

// A file that is missing or cannot be opened reads as an empty string rather than an error, so a
// comparison with the expected text then fails with both values printed.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    // The unnamed stream closes at the end of this statement, so the text is in the file before a
    // game start reads it.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// The suffix goes after the full file name: Settings.json becomes Settings.json.corrupt in the
// same directory.
std::filesystem::path KeptCopy(const std::filesystem::path& file) {
    return file.string() + ".corrupt";
}

// One start of the game on a data directory: its world, its audio, the save service (which takes
// the folder for the run) and the settings service.
struct GameStart {
    // Members are destroyed in reverse order, so Settings goes first, then the save service it was
    // built with, and the world last.
    Testing::TestWorld World;
    Engine::AudioSystem* Audio = nullptr;
    Services::PersistentProgress::PersistentProgressService Progress;
    std::unique_ptr<Services::SaveLoad::SaveLoadService> Save;
    std::unique_ptr<SettingsService> Settings;

    explicit GameStart(const std::filesystem::path& dataDir, bool muteFromCommandLine = false) {
        // The path must be set before the services below are built, because they look for their
        // files under it.
        World->GetApplication().SetPersistentDataPath(dataDir);
        Audio = &Engine::AudioSystem::Of(World.World());
        // The mute is applied before the settings service exists, so the service meets a world
        // that is already muted, as it would after a command-line switch.
        if (muteFromCommandLine) {
            Audio->SetMuted(true);
        }
        Save = std::make_unique<Services::SaveLoad::SaveLoadService>(Progress, World->GetApplication());
        Settings = std::make_unique<SettingsService>(World.World(), *Save);
    }
};

struct SettingsFixture : ::testing::Test {
    Testing::TestWorld Scratch;  // owns the temporary directory shared by the runs
    std::filesystem::path Dir() { return Scratch.TempDir(); }
    std::filesystem::path File() { return Dir() / "Data" / "Settings.json"; }
};

TEST_F(SettingsFixture, TheMuteSwitchSurvivesARestart) {
    {
        // The braces end each run before the next begins. Without them the first start would still
        // hold the folder and the later ones could not write to it.
        GameStart first(Dir());
        EXPECT_FALSE(first.Audio->Muted());
        EXPECT_FALSE(std::filesystem::exists(File())) << "nothing is written until the switch moves";
        first.Audio->SetMuted(true);
        // The file is read while the run is still alive, which shows that the flip itself writes
        // it and not the shutdown.
        EXPECT_EQ(ReadAll(File()), R"({"Muted":true})");
    }
    {
        GameStart second(Dir());
        EXPECT_TRUE(second.Audio->Muted());
        second.Audio->ToggleMuted();
    }
    GameStart third(Dir());
    // Unmuted is also the default, so this alone would pass with no file at all. The text check
    // that follows proves that the toggle was saved.
    EXPECT_FALSE(third.Audio->Muted());
    EXPECT_EQ(ReadAll(File()), R"({"Muted":false})");
    EXPECT_FALSE(std::filesystem::exists(Dir() / "Data" / "SaveData.json")) << "the save is not the settings";
}

TEST_F(SettingsFixture, ABrokenFileGivesNewSettingsAndIsKeptBesideThem) {
    // Three ways to be broken: JSON cut off in the middle, valid JSON that is an array instead of
    // an object, and the right key with a string instead of a boolean.
    for (const std::string& text :
         {std::string("{\"Muted\": tru"), std::string("[true]"), std::string(R"({"Muted": "yes"})")}) {
        SCOPED_TRACE(text);
        // The passes share one directory, so the copy kept by the previous pass has to go before
        // this one is checked.
        std::filesystem::remove(KeptCopy(File()));
        WriteAll(File(), text);
        GameStart run(Dir());
        EXPECT_FALSE(run.Audio->Muted());
        EXPECT_FALSE(std::filesystem::exists(File()));
        EXPECT_EQ(ReadAll(KeptCopy(File())), text);
        EXPECT_TRUE(run.World.Log().Contains("Settings.json", "new settings"));
        // The next flip writes a good file; the broken one stays where it was put.
        run.Audio->SetMuted(true);
        EXPECT_EQ(ReadAll(File()), R"({"Muted":true})");
        EXPECT_EQ(ReadAll(KeptCopy(File())), text);
    }
}

TEST_F(SettingsFixture, MissingKeysKeepTheirDefaultsAndUnknownOnesAreIgnored) {
    WriteAll(File(), R"({"Muted": true, "Language": "fr"})");
    // The temporary GameStart lives until the end of the statement, so the folder is free again
    // before the file is rewritten for the next start.
    EXPECT_TRUE(GameStart(Dir()).Audio->Muted());
    WriteAll(File(), "{}");
    EXPECT_FALSE(GameStart(Dir()).Audio->Muted());
    EXPECT_FALSE(std::filesystem::exists(KeptCopy(File())));
}

TEST_F(SettingsFixture, AMuteFromTheCommandLineHoldsAndLeavesTheFileAlone) {
    WriteAll(File(), R"({"Muted":false})");
    GameStart run(Dir(), /*muteFromCommandLine=*/true);
    EXPECT_TRUE(run.Audio->Muted());
    // The audio and the stored settings differ on purpose here: the command-line mute acts on the
    // sound of this run and does not become the player's saved choice.
    EXPECT_FALSE(run.Settings->Current().Muted);
    EXPECT_EQ(ReadAll(File()), R"({"Muted":false})");
}

TEST_F(SettingsFixture, ADataDirectoryThatCannotBeWrittenKeepsTheSwitchForTheRun) {
    // "Data" is a file here, so nothing can be made under it.
    WriteAll(Dir() / "Data", "not a directory");
    GameStart run(Dir());
    run.Audio->SetMuted(true);
    EXPECT_TRUE(run.Audio->Muted());
    EXPECT_TRUE(run.World.Log().Contains("mute switch holds until the game closes"));
    run.Audio->SetMuted(false);
    EXPECT_FALSE(run.Audio->Muted());
    EXPECT_EQ(ReadAll(Dir() / "Data"), "not a directory");
}

TEST_F(SettingsFixture, ASecondCopyOfTheGameReadsTheSettingsButNeverWritesThem) {
    WriteAll(File(), R"({"Muted":true})");
    // Both runs are alive at once. The first one built takes the folder, which leaves the second
    // as a reader.
    GameStart first(Dir());
    GameStart second(Dir());
    EXPECT_TRUE(second.Audio->Muted());
    second.Audio->SetMuted(false);
    EXPECT_EQ(ReadAll(File()), R"({"Muted":true})") << "only the folder's writer writes";
    first.Audio->SetMuted(false);
    EXPECT_EQ(ReadAll(File()), R"({"Muted":false})");
}

TEST_F(SettingsFixture, APipeAtTheSettingsPathNeitherBlocksNorIsLost) {
    std::filesystem::create_directories(File().parent_path());
    // Opening a pipe for reading normally waits until somebody opens it for writing, so a start
    // that simply opened this path would hang the test.
    ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0);
    GameStart run(Dir());
    EXPECT_FALSE(run.Audio->Muted());
    // The type is queried without opening the copy, since reading it could block.
    EXPECT_EQ(std::filesystem::symlink_status(KeptCopy(File())).type(), std::filesystem::file_type::fifo);
    run.Audio->SetMuted(true);
    EXPECT_EQ(ReadAll(File()), R"({"Muted":true})");
}

}  // namespace
