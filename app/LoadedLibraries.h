#pragma once
// LoadedLibraries: the shared libraries in the process and what each needs (its DT_NEEDED
// entries), read from the dynamic loader's list (Linux; empty elsewhere). MemoryUse counts a
// library as the graphics driver's when only the driver's libraries need it, however deep: LLVM's
// Z3 solver and XML and ICU libraries, the GL dispatch library, GLX's XCB extensions. A library
// the game loads by name (SDL opens X11's and the sound server's libraries so) is needed by no
// other and stays the game's, as do those the game's own libraries need too.

#include <string>
#include <unordered_set>
#include <vector>

namespace App {

struct LoadedLibrary {
    std::string Path;                 // the file, symbolic links resolved (as /proc/self/smaps names it)
    std::string Soname;               // the name others need it by; the file's name when it has none
    std::vector<std::string> Needed;  // the names it needs
};

class LoadedLibraries {
public:
    // The program itself first, then every library loaded so far.
    static std::vector<LoadedLibrary> List();
    // The paths of the driver's libraries among libraries: those MemoryUse::IsDriverLibrary names,
    // and those needed by one or more of them and by nothing else.
    static std::unordered_set<std::string> DriverFiles(const std::vector<LoadedLibrary>& libraries);
};

}  // namespace App
