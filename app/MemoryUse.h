#pragma once
// MemoryUse: what the process holds in memory, read from /proc/self (Linux), split between the
// game and the graphics driver. The driver's part is what is mapped from its libraries (Mesa's
// DRI and Gallium drivers, LLVM, the GL, EGL and GLX libraries): their code and their data. What
// the driver allocates on the heap (llvmpipe's framebuffers, its compiled shaders) cannot be told
// from the game's heap and counts as the game's; so "game private" is an upper bound.

#include <cstdint>
#include <string>

namespace App {

struct MemoryUse {
    std::uint64_t ResidentBytes = 0;        // all resident pages (VmRSS)
    std::uint64_t PeakResidentBytes = 0;    // the most ever resident (VmHWM)
    std::uint64_t GamePrivateBytes = 0;     // private pages outside the driver's libraries
    std::uint64_t DriverPrivateBytes = 0;   // private pages of the driver's libraries
    std::uint64_t DriverResidentBytes = 0;  // resident pages of the driver's libraries, shared or not
    bool Known = false;                     // false where /proc/self cannot be read

    // The figures now; Known stays false off Linux.
    static MemoryUse Read();
    // Whether a mapped file belongs to the graphics driver.
    static bool IsDriverLibrary(const std::string& path);
    // "resident 114.2 MB (peak 120.0 MB); game private 39.1 MB; GL driver 60.3 MB resident, 2.1 MB
    // private"
    std::string Summary() const;
};

}  // namespace App
