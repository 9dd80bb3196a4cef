// The memory report: which mapped pages are the driver's, which the game's files' and which the
// game's own, and which loaded libraries only the driver needs.

#include "app/LoadedLibraries.h"
#include "app/MemoryUse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(MemoryUse, TheSoftwareRenderersStorageAndTheFilesPagesAreShownApartAndNeverMakeTheGamesOwnNegative) {
    App::MemoryUse use;
    use.Known = true;
    use.GamePrivateBytes = 50ull << 20;
    use.GameFileBytes = 10ull << 20;
    EXPECT_EQ(use.Summary().find("software renderer"), std::string::npos);  // a GPU: nothing apart
    EXPECT_NE(use.Summary().find("game private 50.0 MB (the game's own 40.0 MB, 10.0 MB of files"),
              std::string::npos)
        << use.Summary();
    use.SoftwareGlBytes = 30ull << 20;
    EXPECT_EQ(use.GameOwnBytes(), 10ull << 20);
    EXPECT_NE(use.Summary().find("game private 50.0 MB (the game's own 10.0 MB, 30.0 MB of GL"),
              std::string::npos)
        << use.Summary();
    use.SoftwareGlBytes = 45ull << 20;  // an estimate above what was read: the own part is none
    EXPECT_EQ(use.GameOwnBytes(), 0u);
}

TEST(MemoryUse, SplitsTheMappingsBetweenTheDriverTheGamesFilesAndTheGamesOwnMemory) {
    // One mapping of each kind, in the kernel's layout (fields not read left out).
    std::istringstream smaps(R"(55d842f76000-55d843243000 r-xp 0002a000 fe:00 4194 /work/build/bin/unroll
Rss:                2000 kB
Private_Clean:      1900 kB
Private_Dirty:        50 kB
Anonymous:             0 kB
7fc74a9dc000-7fc74a9e0000 rw-p 00150000 fe:00 5102 /usr/lib/x86_64-linux-gnu/libSDL2-2.0.so.0
Rss:                  16 kB
Private_Clean:         4 kB
Private_Dirty:        12 kB
Anonymous:            12 kB
7fc74a000000-7fc74a100000 r--p 00000000 fe:00 5103 /opt/my games/lib/libsounds.so
Rss:                 100 kB
Private_Clean:       100 kB
Anonymous:             0 kB
55d86f98b000-55d870b3b000 rw-p 00000000 00:00 0                          [heap]
Rss:               17624 kB
Private_Dirty:     17624 kB
Anonymous:         17624 kB
7fc72d1d8000-7fc72d5d9000 rw-p 00000000 00:00 0 
Rss:                4100 kB
Private_Dirty:      4100 kB
Anonymous:          4100 kB
7f8976dc5000-7f8976fe1000 rw-s 00000000 00:01 229381                     /SYSV00000000 (deleted)
Rss:                2160 kB
Shared_Dirty:       2000 kB
Private_Dirty:       160 kB
Anonymous:             0 kB
7f8976000000-7f8976100000 rw-s 00000000 00:01 5 /memfd:pulseaudio (deleted)
Rss:                  64 kB
Private_Dirty:        64 kB
Anonymous:             0 kB
7fc748000000-7fc749000000 r-xp 00000000 fe:00 6001 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
Rss:                5000 kB
Private_Clean:       600 kB
Private_Dirty:         8 kB
Anonymous:             8 kB
7fc740000000-7fc741000000 rw-s 10000000 00:05 7 /dev/dri/renderD128
Rss:                 512 kB
Private_Dirty:       512 kB
Anonymous:             0 kB
7fc73c000000-7fc73d000000 r-xp 00000000 fe:00 6002 /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1
Rss:               30000 kB
Private_Clean:      8000 kB
Anonymous:             0 kB
7fc73a000000-7fc73a140000 rw-s 00000000 fe:00 7001 /root/.cache/mesa_shader_cache/index
Rss:                 600 kB
Private_Clean:       596 kB
Anonymous:             0 kB
7fc73b000000-7fc73b100000 rw-p 00000000 fe:00 6003 /usr/lib/x86_64-linux-gnu/libz3.so.4
Rss:                 180 kB
Private_Dirty:       180 kB
Anonymous:           180 kB
)");
    const App::MemoryUse use = App::MemoryUse::FromSmaps(smaps, {"/usr/lib/x86_64-linux-gnu/libz3.so.4"});
    ASSERT_TRUE(use.Known);
    constexpr std::uint64_t KB = 1024;
    // The program's text (a page of a freshly written file is dirty, and still the file's), the
    // library data it copied on a write, a file under a path with a space, the heap, an anonymous
    // block and the shared memory segments that only this process holds.
    EXPECT_EQ(use.GamePrivateBytes, (1950 + 16 + 100 + 17624 + 4100 + 160 + 64) * KB);
    EXPECT_EQ(use.GameFileBytes, (1950 + 4 + 100) * KB);
    EXPECT_EQ(use.GameOwnBytes(), (12 + 17624 + 4100 + 160 + 64) * KB);
    // The driver's by name (its shader cache too), and a library only the driver needs.
    EXPECT_EQ(use.DriverPrivateBytes, (608 + 512 + 8000 + 596 + 180) * KB);
    EXPECT_EQ(use.DriverResidentBytes, (5000 + 512 + 30000 + 600 + 180) * KB);
}

TEST(LoadedLibraries, TheLibrariesOnlyTheDriverNeedsAreTheDriversHoweverDeep) {
    const std::vector<App::LoadedLibrary> loaded = {
        {"/work/bin/unroll", "unroll", {"libSDL2-2.0.so.0", "libstdc++.so.6"}},
        {"/usr/lib/libSDL2-2.0.so.0.2600.5", "libSDL2-2.0.so.0", {"libm.so.6"}},
        {"/usr/lib/libstdc++.so.6.0.30", "libstdc++.so.6", {"libm.so.6"}},
        {"/usr/lib/libm.so.6", "libm.so.6", {}},
        // Opened by SDL by name: nothing needs it, so it stays the game's.
        {"/usr/lib/libXext.so.6.4.0", "libXext.so.6", {"libX11.so.6"}},
        {"/usr/lib/libX11.so.6.4.0", "libX11.so.6", {"libxcb.so.1"}},
        {"/usr/lib/libxcb.so.1.1.0", "libxcb.so.1", {}},
        {"/usr/lib/libGLX_mesa.so.0.0.0",
         "libGLX_mesa.so.0",
         {"libX11.so.6", "libxcb-glx.so.0", "libglapi.so.0"}},
        {"/usr/lib/libxcb-glx.so.0.0.0", "libxcb-glx.so.0", {"libxcb.so.1"}},
        {"/usr/lib/libglapi.so.0.0.0", "libglapi.so.0", {}},
        {"/usr/lib/dri/swrast_dri.so", "libgallium_dri.so", {"libLLVM-15.so.1", "libm.so.6"}},
        {"/usr/lib/libLLVM-15.so.1", "libLLVM-15.so.1", {"libxml2.so.2", "libz3.so.4", "libstdc++.so.6"}},
        {"/usr/lib/libz3.so.4", "libz3.so.4", {"libstdc++.so.6"}},
        {"/usr/lib/libxml2.so.2.9.14", "libxml2.so.2", {"libicuuc.so.72"}},
        {"/usr/lib/libicuuc.so.72.1", "libicuuc.so.72", {"libicudata.so.72"}},
        {"/usr/lib/libicudata.so.72.1", "libicudata.so.72", {}},
    };
    const auto driver = App::LoadedLibraries::DriverFiles(loaded);
    std::vector<std::string> names(driver.begin(), driver.end());
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = {
        "/usr/lib/dri/swrast_dri.so",   "/usr/lib/libGLX_mesa.so.0.0.0", "/usr/lib/libLLVM-15.so.1",
        "/usr/lib/libglapi.so.0.0.0",   "/usr/lib/libicudata.so.72.1",   "/usr/lib/libicuuc.so.72.1",
        "/usr/lib/libxcb-glx.so.0.0.0", "/usr/lib/libxml2.so.2.9.14",    "/usr/lib/libz3.so.4"};
    EXPECT_EQ(names, expected);
}

TEST(LoadedLibraries, ReadsWhatThisProgramNeedsFromTheLoader) {
    const std::vector<App::LoadedLibrary> loaded = App::LoadedLibraries::List();
    ASSERT_GE(loaded.size(), 2u);
    const App::LoadedLibrary& program = loaded.front();
    EXPECT_NE(std::find(program.Needed.begin(), program.Needed.end(), "libstdc++.so.6"),
              program.Needed.end());
    const auto c =
        std::find_if(loaded.begin(), loaded.end(), [](const auto& l) { return l.Soname == "libc.so.6"; });
    ASSERT_NE(c, loaded.end());
    EXPECT_EQ(c->Path.front(), '/');
    EXPECT_EQ(c->Path.find("/../"), std::string::npos);
}

}  // namespace
