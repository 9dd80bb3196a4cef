#pragma once
// Replacing a file in one step: the text goes to a temporary file of its own in the same
// directory, is flushed to the disk, and is renamed over the old file. A crash at any point leaves
// either the old file or the new one, never a half-written one. Every write makes a new temporary
// name ("SaveData.json.tmp.<random>"), so two writers never write into each other's file; what a
// crash leaves behind is swept by RemoveLeftovers.

#include <filesystem>
#include <string_view>

namespace Services::SaveLoad {

class AtomicFile {
public:
    // Throws std::filesystem::filesystem_error or std::runtime_error when the disk refuses; the
    // old file is then untouched and no temporary file is left.
    static void Write(const std::filesystem::path& path, std::string_view text);
    // The first two steps of Write without the rename: what a crash before the rename leaves.
    // Returns the temporary file's path.
    static std::filesystem::path WriteTemporary(const std::filesystem::path& path, std::string_view text);
    // Whether the file name of candidate is one of the temporary files Write makes beside path
    // ("<name>.tmp.*", and the single "<name>.tmp" that older builds used).
    static bool IsTemporaryFor(const std::filesystem::path& path, const std::filesystem::path& candidate);
    // Deletes the temporary files that crashed writes left beside path; returns how many. Only for
    // the one writer of the directory: another writer's file may be in the middle of its write.
    static int RemoveLeftovers(const std::filesystem::path& path);
};

}  // namespace Services::SaveLoad
