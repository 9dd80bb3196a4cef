/*
 * Picks the default data directory on construction and records failures for others to query.
 * Reporting one does not end the run by itself.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"

#include <cstdlib>

namespace Engine {

Application::Application() : _persistentDataPath(DefaultPersistentDataPath()) {}

std::filesystem::path Application::DefaultPersistentDataPath() {
    // An empty variable counts as unset; joined as it is, it would give a path relative to the
    // working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] != '\0') {
        return std::filesystem::path(xdg) / "unroll";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "unroll";
    }
    // No home at all (a bare service account): keep the data beside the working directory.
    return std::filesystem::current_path() / "unroll-data";
}

void Application::ReportFatalError(std::string why) {
    if (_fatalError) {
        Log::Error("A further fatal error: {}", why);
        return;
    }
    Log::Error("The game cannot go on: {}", why);
    _fatalError = std::move(why);
}

void Application::ReportSaveFailure(std::string why) {
    // The first reason stands, and later ones are dropped without a log entry.
    if (!_saveFailure) {
        _saveFailure = std::move(why);
    }
}

}  // namespace Engine
