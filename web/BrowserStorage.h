#pragma once
// The save folder of the page: a folder of the in-memory file system that IndexedDB keeps
// (Emscripten's IDBFS), so the save file keeps the same name and the same JSON as on the desktop
// and the game's own save code writes it. The page mounts it and reads it in before the game
// starts (web/pre.js); writes land in memory and reach IndexedDB when Flush runs.

#include <filesystem>

namespace Web {

class BrowserStorage {
public:
    // Where the page mounted the folder.
    static std::filesystem::path Folder();
    // Copies what changed in the folder to IndexedDB, in the background; a flush asked for while
    // one is running follows it. The page counts finished flushes (Module.unrollStorageFlushes).
    static void Flush();
};

}  // namespace Web
