#pragma once
// MemoryUse: what the process holds in memory, read from /proc/self (Linux), split between the
// game and the graphics driver. The driver's part is what is mapped from its libraries (Mesa's
// DRI and Gallium drivers, LLVM, the GL, EGL and GLX libraries, and the libraries only those need:
// see LoadedLibraries) and from Mesa's shader cache: their code and their data. What
// the driver allocates on the heap cannot be told from the game's heap by the page. Of it, what a
// software renderer stores for the textures and render targets the game made (the renderer knows
// their sizes: SoftwareGlBytes) is the GPU's memory in all but name and is shown apart; the rest
// (its compiled shaders, its window buffers) still counts as the game's, so "game's own" is an
// upper bound.
//
// Of the game's private pages, those of its program's and libraries' files (their code and
// read-only data) are shown apart too: a page of a file counts as private only while no other
// process maps it, so that part comes and goes with whatever else runs (SDL's, X's and the sound
// server's libraries: 5 to 12 MB), and the kernel can drop it and read it again from the file.
// "The game's own" is the memory the game's process made: its heap, its threads' stacks and the
// pages of its libraries' data it changed (copied on the write, no longer the file's).

#include <cstdint>
#include <istream>
#include <string>
#include <unordered_set>

namespace App {

struct MemoryUse {
    std::uint64_t ResidentBytes = 0;        // all resident pages (VmRSS)
    std::uint64_t PeakResidentBytes = 0;    // the most ever resident (VmHWM)
    std::uint64_t GamePrivateBytes = 0;     // private pages outside the driver's libraries
    std::uint64_t GameFileBytes = 0;        // of them, pages of mapped files (not copied on a write)
    std::uint64_t DriverPrivateBytes = 0;   // private pages of the driver's libraries
    std::uint64_t DriverResidentBytes = 0;  // resident pages of the driver's libraries, shared or not
    // Inside GamePrivateBytes: the storage of the renderer's textures and render targets when a
    // software renderer keeps them on the heap (0 on a GPU, and until the caller sets it).
    std::uint64_t SoftwareGlBytes = 0;
    bool Known = false;  // false where /proc/self cannot be read

    // The figures now; Known stays false off Linux.
    static MemoryUse Read();
    // The mappings' part of the figures from the text of an smaps file (/proc/<pid>/smaps); a file
    // in driverFiles, or one IsDriverLibrary names, is the driver's.
    static MemoryUse FromSmaps(std::istream& smaps, const std::unordered_set<std::string>& driverFiles = {});
    // Whether a mapped file is the graphics driver's by its name.
    static bool IsDriverLibrary(const std::string& path);
    // "resident 114.2 MB (peak 120.0 MB); game private 39.1 MB (the game's own 27.0 MB, 12.1 MB
    // of files no other process maps); GL driver 60.3 MB resident, 2.1 MB private"; with
    // SoftwareGlBytes, "(the game's own 17.9 MB, 9.1 MB of GL textures and render targets kept by
    // the software renderer, 12.1 MB of files no other process maps)"
    std::string Summary() const;
    // GamePrivateBytes without GameFileBytes and SoftwareGlBytes.
    std::uint64_t GameOwnBytes() const {
        const std::uint64_t apart = GameFileBytes + SoftwareGlBytes;
        return GamePrivateBytes > apart ? GamePrivateBytes - apart : 0;
    }
};

}  // namespace App
