/*
 * Keeps the player's progress in a JSON file and holds the run's verdict on whether it may save.
 * Construction claims the folder and settles the first verdict; both SaveProgress calls end in
 * SaveJson, and LoadProgress ends in LoadFromFile, which hands a file it cannot use to
 * KeepUnreadable. Loading has to come before the first save, because SaveJson replaces the file
 * without looking at it. _savingOff is final for the run, while _whyNotSaving also carries a
 * failed write until a later one succeeds.
 */
#include "Services/SaveLoad/SaveLoadService.h"

#include "Services/SaveLoad/AtomicFile.h"
#include "Services/SaveLoad/ProgressJson.h"
#include "Services/SaveLoad/SaveFileReader.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

namespace Services::SaveLoad {

namespace {

constexpr char Separator = std::filesystem::path::preferred_separator;

std::string DirectoryPath(const Engine::Application& application) {
    return fmt::format("{0}{1}Data", application.PersistentDataPath().string(), Separator);
}

std::string FilePath(const std::string& directory) {
    return fmt::format("{0}{1}SaveData.json", directory, Separator);
}

}  // namespace

// _folder must stay declared before _pathJson in the class: members are built in that order, and
// the path comes from the folder.
SaveLoadService::SaveLoadService(PersistentProgress::IPersistentProgressService& progressService,
                                 Engine::Application& application)
    : _application(application),
      _folder(DirectoryPath(application)),
      _pathJson(FilePath(_folder.Path().string())),
      _progressService(progressService) {
    if (!_folder.IsWritable()) {
        StopSaving("the save folder " + _folder.Path().string() +
                   " cannot be used: " + _folder.WhyNotWritable());
        return;
    }
    // Only the folder's one writer may sweep: another's temporary file could be mid-write.
    if (const int swept = AtomicFile::RemoveLeftovers(_pathJson); swept > 0) {
        Engine::Log::Info("Removed {} temporary save file(s) left by an interrupted save", swept);
    }
}

void SaveLoadService::SaveProgress(const std::vector<PersistentProgress::ISavedProgress*>& progressWriters) {
    // The writers fill the shared progress even when saving is off; Progress() must not be null if
    // there are any.
    for (PersistentProgress::ISavedProgress* writer : progressWriters) {
        writer->UpdateProgress(*_progressService.Progress());
    }
    SaveJson();
}

void SaveLoadService::SaveProgress() {
    SaveJson();
}

void SaveLoadService::SaveJson() {
    // Tests the flag, not _whyNotSaving, so that a save after a failed write still tries the disk.
    if (_savingOff) {
        Engine::Log::Debug("Progress not saved: {}", _whyNotSaving);
        return;
    }
    const std::shared_ptr<Data::DataGame>& progress = _progressService.Progress();
    const std::string text = ProgressJson::Write(progress ? *progress : Data::DataGame{});
    try {
        AtomicFile::Write(_pathJson, text);
    } catch (const std::exception& e) {
        // Set before the rethrow, so IsSaving() is already false when the caller catches the
        // error.
        _whyNotSaving = std::string("the last save failed: ") + e.what();
        _application.ReportSaveFailure(_whyNotSaving);
        throw;
    }
    _whyNotSaving.clear();
    _application.ReportSaveSuccess();
    Engine::Log::Debug("Progress saved to {}", _pathJson);
}

std::shared_ptr<Data::DataGame> SaveLoadService::LoadProgress() {
    return LoadJson();
}

std::shared_ptr<Data::DataGame> SaveLoadService::LoadJson() {
    return LoadFromFile();
}

std::shared_ptr<Data::DataGame> SaveLoadService::LoadFromFile() {
    std::error_code ec;
    if (!std::filesystem::is_directory(_folder.Path(), ec)) {
        return nullptr;  // no folder, so no save (and the warning about the folder has been given)
    }
    const SaveFileContent file = SaveFileReader::Read(_pathJson);
    if (file.Is == SaveFileContent::State::Missing) {
        return nullptr;
    }
    if (file.Is == SaveFileContent::State::Unreadable) {
        KeepUnreadable(file.Why);
        return nullptr;
    }
    // An empty file holds nothing worth keeping, so it stays in place for the next save to
    // replace.
    if (file.Text.empty()) {
        return nullptr;
    }
    std::string whyNot;
    if (std::optional<Data::DataGame> progress = ProgressJson::Read(file.Text, whyNot)) {
        return std::make_shared<Data::DataGame>(*progress);
    }
    KeepUnreadable(whyNot);
    return nullptr;
}

void SaveLoadService::KeepUnreadable(const std::string& why) {
    std::string whyNotMoved;
    if (auto kept = _folder.KeepAside(_pathJson, whyNotMoved)) {
        Engine::Log::Warn(
            "The save file {} could not be read ({}); it was kept as {} and the game starts with new "
            "progress",
            _pathJson, why, kept->string());
        return;
    }
    // Saving was stopped earlier, so no save will replace the file; calling StopSaving again would
    // overwrite the first reason and report twice.
    if (_savingOff) {
        Engine::Log::Warn("The save file {} could not be read ({}); it is left as it is", _pathJson, why);
        return;
    }
    // The next SaveJson would replace the unreadable file, so saving has to end here.
    StopSaving("the save file " + _pathJson + " could not be read (" + why + ") nor moved aside (" +
               whyNotMoved + "), so it is left as it is");
}

void SaveLoadService::StopSaving(const std::string& why) {
    _savingOff = true;
    _whyNotSaving = why;
    Engine::Log::Warn("Progress will not be saved in this run: {}", why);
    _application.ReportSaveFailure(why);
}

}  // namespace Services::SaveLoad
