#include "app/MemoryUse.h"

#include "app/LoadedLibraries.h"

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

// A mapped file, rather than memory under a name: not a shared memory segment or a deleted file
// (SysV and memfd segments show as "/SYSV00000000 (deleted)", "/memfd:name (deleted)"), nor a
// device or a file in shared memory.
bool IsFile(std::string_view path) {
    constexpr std::string_view Deleted = " (deleted)";
    const bool deleted =
        path.size() >= Deleted.size() && path.substr(path.size() - Deleted.size()) == Deleted;
    return !path.empty() && path.front() == '/' && !deleted && !path.starts_with("/dev/") &&
           !path.starts_with("/SYSV") && !path.starts_with("/memfd:");
}

// One mapping's figures as they are read, added to the totals once the next one begins.
struct Mapping {
    bool Driver = false;
    bool File = false;
    std::uint64_t Resident = 0;
    std::uint64_t Private = 0;
    std::uint64_t Anonymous = 0;  // pages copied on a write, or of memory with no file behind it

    void AddTo(MemoryUse& use) const {
        if (Driver) {
            use.DriverResidentBytes += Resident;
            use.DriverPrivateBytes += Private;
            return;
        }
        use.GamePrivateBytes += Private;
        if (File && Private > Anonymous) {
            use.GameFileBytes += Private - Anonymous;
        }
    }
};

std::string Megabytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

}  // namespace

bool MemoryUse::IsDriverLibrary(const std::string& path) {
    static constexpr std::array<std::string_view, 10> Marks = {
        "/dri/",     "libgallium", "libLLVM",  "libGLX", "libGL.so",
        "libGLESv2", "libEGL",     "libglapi", "libdrm", "/mesa_shader_cache/"};
    for (std::string_view mark : Marks) {
        if (path.find(mark) != std::string::npos) {
            return true;
        }
    }
    return false;
}

MemoryUse MemoryUse::Read() {
    std::ifstream status("/proc/self/status");
    std::ifstream smaps("/proc/self/smaps");
    if (!status || !smaps) {
        return {};
    }
    MemoryUse use = FromSmaps(smaps, LoadedLibraries::DriverFiles(LoadedLibraries::List()));
    for (std::string line; std::getline(status, line);) {
        Field(line, "VmRSS", use.ResidentBytes);
        Field(line, "VmHWM", use.PeakResidentBytes);
    }
    return use;
}

MemoryUse MemoryUse::FromSmaps(std::istream& smaps, const std::unordered_set<std::string>& driverFiles) {
    MemoryUse use;
    Mapping mapping;
    std::string path;
    for (std::string line; std::getline(smaps, line);) {
        if (MappingHeader(line, path)) {
            mapping.AddTo(use);
            mapping = {IsDriverLibrary(path) || driverFiles.contains(path), IsFile(path)};
            continue;
        }
        std::uint64_t bytes = 0;
        if (Field(line, "Rss", bytes)) {
            mapping.Resident = bytes;
        } else if (Field(line, "Private_Clean", bytes) || Field(line, "Private_Dirty", bytes)) {
            mapping.Private += bytes;
        } else if (Field(line, "Anonymous", bytes)) {
            mapping.Anonymous = bytes;
        }
    }
    mapping.AddTo(use);
    use.Known = true;
    return use;
}

std::string MemoryUse::Summary() const {
    if (!Known) {
        return "not known on this system";
    }
    std::string game = Megabytes(GamePrivateBytes) + " (the game's own " + Megabytes(GameOwnBytes()) + ", ";
    if (SoftwareGlBytes > 0) {
        game +=
            Megabytes(SoftwareGlBytes) + " of GL textures and render targets kept by the software renderer, ";
    }
    game += Megabytes(GameFileBytes) + " of files no other process maps)";
    return "resident " + Megabytes(ResidentBytes) + " (peak " + Megabytes(PeakResidentBytes) +
           "); game private " + game + "; GL driver " + Megabytes(DriverResidentBytes) + " resident, " +
           Megabytes(DriverPrivateBytes) + " private";
}

}  // namespace App
