#pragma once
// Reads the save file without trusting what stands at its path: only a regular file of a sane size
// is read. A folder, a pipe, a device, a file that cannot be opened or one far larger than any
// save is reported as unreadable, so that the caller can keep it aside instead of blocking on it,
// reading it until memory runs out, or writing over it.

#include <cstddef>
#include <filesystem>
#include <string>

namespace Services::SaveLoad {

struct SaveFileContent {
    enum class State {
        Missing,     // nothing at the path (a dangling link counts as nothing)
        Read,        // Text holds the whole file
        Unreadable,  // something is there but was not read; Why says what
    };
    State Is = State::Missing;
    std::string Text;
    std::string Why;
};

class SaveFileReader {
public:
    // A save holds three integers; anything past this is not one.
    static constexpr std::size_t MaxBytes = 1024 * 1024;

    static SaveFileContent Read(const std::filesystem::path& path);
};

}  // namespace Services::SaveLoad
