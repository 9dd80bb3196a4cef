#include "app/MemoryUse.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>

namespace App {

namespace {

// "Private_Dirty:        12 kB" -> 12 * 1024 for the named field; false for another line.
bool Field(const std::string& line, std::string_view name, std::uint64_t& bytes) {
    if (line.compare(0, name.size(), name) != 0 || line.size() <= name.size() || line[name.size()] != ':') {
        return false;
    }
    std::istringstream in(line.substr(name.size() + 1));
    std::uint64_t kb = 0;
    if (!(in >> kb)) {
        return false;
    }
    bytes = kb * 1024;
    return true;
}

// A mapping's header line: "start-end perms offset dev inode [path]". Its path, or "".
bool MappingHeader(const std::string& line, std::string& path) {
    const auto dash = line.find('-');
    if (dash == std::string::npos || dash == 0 || line.find(':') < dash) {
        return false;
    }
    for (std::size_t i = 0; i < dash; ++i) {
        const char c = line[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    // Five fields, then the path (which may hold spaces).
    std::size_t at = 0;
    for (int field = 0; field < 5; ++field) {
        at = line.find(' ', at);
        if (at == std::string::npos) {
            path.clear();
            return true;
        }
        at = line.find_first_not_of(' ', at);
        if (at == std::string::npos) {
            path.clear();
            return true;
        }
    }
    path = line.substr(at);
    return true;
}

std::string Megabytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

}  // namespace

bool MemoryUse::IsDriverLibrary(const std::string& path) {
    static constexpr std::array<std::string_view, 9> Marks = {
        "/dri/", "libgallium", "libLLVM", "libGLX", "libGL.so", "libGLESv2", "libEGL", "libglapi", "libdrm"};
    for (std::string_view mark : Marks) {
        if (path.find(mark) != std::string::npos) {
            return true;
        }
    }
    return false;
}

MemoryUse MemoryUse::Read() {
    MemoryUse use;
    std::ifstream status("/proc/self/status");
    std::ifstream smaps("/proc/self/smaps");
    if (!status || !smaps) {
        return use;
    }
    for (std::string line; std::getline(status, line);) {
        Field(line, "VmRSS", use.ResidentBytes);
        Field(line, "VmHWM", use.PeakResidentBytes);
    }
    bool driver = false;
    std::string path;
    for (std::string line; std::getline(smaps, line);) {
        if (MappingHeader(line, path)) {
            driver = IsDriverLibrary(path);
            continue;
        }
        std::uint64_t bytes = 0;
        if (Field(line, "Rss", bytes)) {
            if (driver) {
                use.DriverResidentBytes += bytes;
            }
        } else if (Field(line, "Private_Clean", bytes) || Field(line, "Private_Dirty", bytes)) {
            (driver ? use.DriverPrivateBytes : use.GamePrivateBytes) += bytes;
        }
    }
    use.Known = true;
    return use;
}

std::string MemoryUse::Summary() const {
    if (!Known) {
        return "not known on this system";
    }
    return "resident " + Megabytes(ResidentBytes) + " (peak " + Megabytes(PeakResidentBytes) +
           "); game private " + Megabytes(GamePrivateBytes) + "; GL driver " +
           Megabytes(DriverResidentBytes) + " resident, " + Megabytes(DriverPrivateBytes) + " private";
}

}  // namespace App
