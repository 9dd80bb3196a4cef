#include "Services/SaveLoad/SaveLoadService.h"

#include "Services/SaveLoad/AtomicFile.h"
#include "Services/SaveLoad/ProgressJson.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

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

SaveLoadService::SaveLoadService(PersistentProgress::IPersistentProgressService& progressService,
                                 Engine::Application& application)
    : _pathJson([&] {
          const std::string directory = DirectoryPath(application);
          if (!std::filesystem::exists(directory)) {
              std::filesystem::create_directories(directory);
          }
          return FilePath(directory);
      }()),
      _progressService(progressService) {}

void SaveLoadService::SaveProgress(const std::vector<PersistentProgress::ISavedProgress*>& progressWriters) {
    for (PersistentProgress::ISavedProgress* writer : progressWriters) {
        writer->UpdateProgress(*_progressService.Progress());
    }
    SaveJson();
}

void SaveLoadService::SaveProgress() {
    SaveJson();
}

void SaveLoadService::SaveJson() {
    const std::shared_ptr<Data::DataGame>& progress = _progressService.Progress();
    const std::string text = ProgressJson::Write(progress ? *progress : Data::DataGame{});
    AtomicFile::Write(_pathJson, text);
    Engine::Log::Debug("Progress saved to {}", _pathJson);
}

std::shared_ptr<Data::DataGame> SaveLoadService::LoadProgress() {
    return LoadJson();
}

std::shared_ptr<Data::DataGame> SaveLoadService::LoadJson() {
    return LoadFromFile();
}

std::shared_ptr<Data::DataGame> SaveLoadService::LoadFromFile() {
    if (!std::filesystem::exists(_pathJson)) {
        return nullptr;
    }
    std::ifstream in(_pathJson, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    if (text.empty()) {
        return nullptr;
    }
    std::string whyNot;
    if (std::optional<Data::DataGame> progress = ProgressJson::Read(text, whyNot)) {
        return std::make_shared<Data::DataGame>(*progress);
    }
    // Keep the unreadable file for whoever wants to look at it; the next save writes a good one.
    const std::string corrupt = CorruptPathFor(_pathJson);
    std::error_code ec;
    std::filesystem::rename(_pathJson, corrupt, ec);
    Engine::Log::Warn(
        "The save file {} could not be read ({}); it was kept as {} and the game starts with new progress",
        _pathJson, whyNot, ec ? std::string("(could not be moved: ") + ec.message() + ")" : corrupt);
    return nullptr;
}

}  // namespace Services::SaveLoad
