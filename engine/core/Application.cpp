#include "engine/core/Application.h"

#include <cstdlib>

namespace Engine {

Application::Application() : _persistentDataPath(DefaultPersistentDataPath()) {}

std::filesystem::path Application::DefaultPersistentDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] != '\0') {
        return std::filesystem::path(xdg) / "unroll";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "unroll";
    }
    // No home at all (a bare service account): keep the data beside the working directory.
    return std::filesystem::current_path() / "unroll-data";
}

}  // namespace Engine
