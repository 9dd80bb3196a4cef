#pragma once
// Replacing a file in one step: the text goes to a temporary file in the same directory, is
// flushed to the disk, and is renamed over the old file. A crash at any point leaves either the
// old file or the new one, never a half-written one.

#include <filesystem>
#include <string_view>

namespace Services::SaveLoad {

class AtomicFile {
public:
    // Throws std::filesystem::filesystem_error or std::runtime_error when the disk refuses.
    static void Write(const std::filesystem::path& path, std::string_view text);
    // The temporary file Write uses for path (left behind only by a crash).
    static std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);
    // The first two steps of Write without the rename; what a crash before the rename leaves.
    static void WriteTemporary(const std::filesystem::path& path, std::string_view text);
};

}  // namespace Services::SaveLoad
