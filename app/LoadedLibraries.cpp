/*
 * Lists the files loaded into this process and works out which of them are there only for the
 * graphics driver. On Linux, List has the loader visit each loaded object and reads its dynamic
 * table for its own name and the names it needs; elsewhere the list is empty. DriverFiles turns
 * those names into a graph and spreads the mark from the libraries MemoryUse recognizes.
 */
#include "app/LoadedLibraries.h"

#include "app/MemoryUse.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#if defined(__linux__)
#include <elf.h>
#include <link.h>
#include <climits>
#endif

namespace App {

namespace {

#if defined(__linux__)
std::string FileName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links to the real file; a path that cannot be resolved is kept as given.
std::string Resolved(const char* path) {
    char resolved[PATH_MAX];
    return realpath(path, resolved) != nullptr ? std::string(resolved) : std::string(path);
}

// Called by dl_iterate_phdr once per loaded object; returning 0 asks for the next one. The vector
// must start empty, and the program must be added even without a dynamic table, because an empty
// vector is how the program is recognized.
int AddLibrary(dl_phdr_info* info, std::size_t, void* data) {
    auto& out = *static_cast<std::vector<LoadedLibrary>*>(data);
    const bool program = out.empty();  // the loader lists the program first, with no name
    if (!program && (info->dlpi_name == nullptr || info->dlpi_name[0] != '/')) {
        return 0;  // the vDSO: no file behind it
    }
    const ElfW(Dyn)* dynamic = nullptr;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        if (info->dlpi_phdr[i].p_type == PT_DYNAMIC) {
            dynamic = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
        }
    }
    LoadedLibrary library;
    library.Path = Resolved(program ? "/proc/self/exe" : info->dlpi_name);
    library.Soname = FileName(program ? library.Path : std::string(info->dlpi_name));
    if (dynamic == nullptr) {
        out.push_back(std::move(library));
        return 0;
    }
    ElfW(Addr) strings = 0;
    std::vector<ElfW(Xword)> needed;
    ElfW(Xword) soname = 0;
    bool hasSoname = false;
    // Names are stored as offsets into the string table, whose own entry may come later, so they
    // are collected first and looked up after the loop.
    for (const ElfW(Dyn)* d = dynamic; d->d_tag != DT_NULL; ++d) {
        if (d->d_tag == DT_STRTAB) {
            strings = d->d_un.d_ptr;
        } else if (d->d_tag == DT_NEEDED) {
            needed.push_back(d->d_un.d_val);
        } else if (d->d_tag == DT_SONAME) {
            soname = d->d_un.d_val;
            hasSoname = true;
        }
    }
    // The loader moves the table's addresses to where the library sits when the table is
    // writable, as on x86-64; where it is not they are still offsets into the file.
    if (strings != 0 && strings < info->dlpi_addr) {
        strings += info->dlpi_addr;
    }
    if (strings != 0) {
        const char* table = reinterpret_cast<const char*>(strings);
        if (hasSoname) {
            library.Soname = table + soname;
        }
        for (const ElfW(Xword) name : needed) {
            library.Needed.emplace_back(table + name);
        }
    }
    out.push_back(std::move(library));
    return 0;
}
#endif

}  // namespace

std::vector<LoadedLibrary> LoadedLibraries::List() {
    std::vector<LoadedLibrary> libraries;
#if defined(__linux__)
    dl_iterate_phdr(&AddLibrary, &libraries);
#endif
    return libraries;
}

std::unordered_set<std::string> LoadedLibraries::DriverFiles(const std::vector<LoadedLibrary>& libraries) {
    std::unordered_map<std::string, std::size_t> bySoname;
    for (std::size_t i = 0; i < libraries.size(); ++i) {
        // emplace keeps the first library when two share a name.
        bySoname.emplace(libraries[i].Soname, i);
    }
    std::vector<std::vector<std::size_t>> neededBy(libraries.size());
    for (std::size_t i = 0; i < libraries.size(); ++i) {
        for (const std::string& name : libraries[i].Needed) {
            // Names that are not in the list are ignored. A library that needs itself is skipped
            // too, or it would wait for its own mark.
            if (const auto it = bySoname.find(name); it != bySoname.end() && it->second != i) {
                neededBy[it->second].push_back(i);
            }
        }
    }
    std::vector<bool> driver(libraries.size());
    for (std::size_t i = 0; i < libraries.size(); ++i) {
        driver[i] = MemoryUse::IsDriverLibrary(libraries[i].Path);
    }
    // Until nothing changes: a library all of whose users are the driver's is the driver's too.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < libraries.size(); ++i) {
            // all_of is true for an empty range, so a library nobody needs, such as the program
            // itself, has to be ruled out first.
            if (!driver[i] && !neededBy[i].empty() &&
                std::all_of(neededBy[i].begin(), neededBy[i].end(),
                            [&](std::size_t by) { return driver[by]; })) {
                driver[i] = true;
                changed = true;
            }
        }
    }
    std::unordered_set<std::string> files;
    for (std::size_t i = 0; i < libraries.size(); ++i) {
        if (driver[i]) {
            files.insert(libraries[i].Path);
        }
    }
    return files;
}

}  // namespace App
