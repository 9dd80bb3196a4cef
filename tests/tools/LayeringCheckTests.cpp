// The layering check on a small tree planted for each case: a bad include is reported with its
// file, its line and the rule it breaks; a good one is not.

#include "tools/layering/BuildGraph.h"
#include "tools/layering/LayeringCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace Tools::Layering;

// A tree shaped like the project's: two engine modules and one on top, the game, the host and a
// test of the render module.
const char* const Description = R"(target engine_core
type STATIC_LIBRARY
role library
dir {root}/engine/core
sources {root}/engine/core/Log.cpp
target engine_render
type STATIC_LIBRARY
role library
dir {root}/engine/render
sources {root}/engine/render/Renderer.cpp
links engine_core;PkgConfig::EPOXY
interface engine_core;PkgConfig::EPOXY
target engine_ui
type STATIC_LIBRARY
role library
dir {root}/engine/ui
sources {root}/engine/ui/Ui.cpp
links engine_core;engine_render
interface engine_core;engine_render
target unroll_game
type STATIC_LIBRARY
role library
dir {root}/game
sources {root}/game/Game.cpp
links engine_core;engine_ui
interface engine_core;engine_ui
target unroll_app
type STATIC_LIBRARY
role library
dir {root}/app
sources {root}/app/Host.cpp
links unroll_game
target engine_render_tests
type EXECUTABLE
role test
dir {root}/tests/engine/render
sources {root}/tests/engine/render/RenderTests.cpp
links engine_render
target PkgConfig::EPOXY
type INTERFACE_LIBRARY
role library
dir {root}
include-root {root}
external epoxy/ PkgConfig::EPOXY
)";

// Every file starts without includes, so the one a case plants is the only include in the tree and
// any report must come from it. The list holds the sources that Description names and the headers
// that the cases include; a case that uses a new file needs it added here.
const char* const Files[] = {
    "engine/core/Log.h",
    "engine/core/Log.cpp",
    "engine/render/Renderer.h",
    "engine/render/Renderer.cpp",
    "engine/render/internal/Mesh.h",
    "engine/ui/Ui.h",
    "engine/ui/Ui.cpp",
    "game/Game.h",
    "game/Game.cpp",
    "app/Host.h",
    "app/Host.cpp",
    "tests/engine/render/RenderTests.cpp",
};

// One case: a single include written into one file of the tree, with the report it should bring.
struct Planted {
    const char* Name;
    const char* File;
    const char* Include;  // the line planted in File
    const char* Fault;    // what the report says; empty: no fault
};

// Builds the tree afresh for each case in a directory with a random name, so that cases running at
// the same time do not share files, and removes it afterwards.
class LayeringCase : public ::testing::TestWithParam<Planted> {
protected:
    void SetUp() override {
        std::random_device seed;
        _root = fs::temp_directory_path() / ("unroll-layering-" + std::to_string(seed()));
        for (const char* file : Files) {
            fs::create_directories((_root / file).parent_path());
            std::ofstream(_root / file) << "// nothing\n";
        }
    }
    void TearDown() override { fs::remove_all(_root); }

    std::vector<Violation> Check() {
        std::string text = Description;
        // Puts the real root in place of each 6-character {root} mark. The search starts from the
        // front every time and ends when no mark is left, so the root path must not contain the
        // mark itself.
        for (std::size_t at; (at = text.find("{root}")) != std::string::npos;) {
            text.replace(at, 6, _root.string());
        }
        std::istringstream in(text);
        // The graph is read from the text in memory; the name passed along is the one that error
        // messages quote, as the last test shows.
        _graph = BuildGraph::Read(in, "targets.txt");
        LayeringCheck check(_graph, _root);
        return check.Run();
    }

    fs::path _root;
    BuildGraph _graph;
};

TEST_P(LayeringCase, IsReportedOnlyWhenItBreaksTheLayers) {
    const Planted& c = GetParam();
    std::ofstream(_root / c.File) << "#pragma once\n// the planted line follows\n" << c.Include << "\n";
    const std::vector<Violation> faults = Check();
    if (std::string(c.Fault).empty()) {
        for (const Violation& v : faults) {
            ADD_FAILURE() << v.File << ":" << v.Line << ": " << v.Message;
        }
        return;
    }
    // An assert rather than an expect, because the lines below read the first element. Exactly one
    // report also means that a bad include is not reported twice under different rules.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].File, _root / c.File);
    EXPECT_EQ(faults[0].Line, 3);
    EXPECT_NE(faults[0].Message.find(c.Fault), std::string::npos) << faults[0].Message;
}

INSTANTIATE_TEST_SUITE_P(
    Includes, LayeringCase,
    ::testing::Values(
        Planted{"GameUsesAModuleItDeclares", "game/Game.cpp", "#include \"engine/ui/Ui.h\"", ""},
        Planted{"GameReachesIntoEngineInternals", "game/Game.cpp",
                "#include \"engine/render/internal/Mesh.h\"",
                "an internal header of engine_render; use its public headers"},
        Planted{"GameIncludesTheHost", "game/Game.cpp", "#include \"app/Host.h\"",
                "includes app/Host.h of unroll_app, which unroll_game does not declare"},
        Planted{"AModuleLeansOnADependencyOfADependency", "game/Game.h",
                "#include \"engine/render/Renderer.h\"",
                "of engine_render, which unroll_game does not declare"},
        Planted{"TheEngineIncludesTheGame", "engine/core/Log.cpp", "#include \"game/Game.h\"",
                "which engine_core does not declare"},
        Planted{"APublicHeaderPullsInItsInternals", "engine/render/Renderer.h",
                "#include \"engine/render/internal/Mesh.h\"", "the public header includes"},
        Planted{"ASourceFileUsesItsOwnInternals", "engine/render/Renderer.cpp",
                "#include \"engine/render/internal/Mesh.h\"", ""},
        Planted{"GlOutsideTheModuleThatLinksIt", "engine/ui/Ui.cpp", "#include <epoxy/gl.h>",
                "includes <epoxy/gl.h> of PkgConfig::EPOXY, which engine_ui does not link"},
        Planted{"GlInTheModuleThatLinksIt", "engine/render/Renderer.cpp", "#include <epoxy/gl.h>", ""},
        Planted{"ATestOfItsOwnModulesInternals", "tests/engine/render/RenderTests.cpp",
                "#include \"engine/render/internal/Mesh.h\"", ""},
        Planted{"ATestSeesWhatItsLinksBring", "tests/engine/render/RenderTests.cpp",
                "#include \"engine/core/Log.h\"", ""},
        Planted{"ATestOfAnotherModule", "tests/engine/render/RenderTests.cpp", "#include \"game/Game.h\"",
                "which engine_render_tests does not link"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LayeringDescription, AnUnreadableLineIsNamed) {
    std::istringstream in("target a\ntype STATIC_LIBRARY\nflavour sweet\n");
    try {
        BuildGraph::Read(in, "targets.txt");
        // Reached only if Read did not throw; it fails the test instead of letting it pass
        // silently.
        FAIL() << "accepted";
    } catch (const DescriptionError& e) {
        EXPECT_NE(std::string(e.what()).find("targets.txt:3: unknown line kind 'flavour'"), std::string::npos)
            << e.what();
    }
}

}  // namespace
