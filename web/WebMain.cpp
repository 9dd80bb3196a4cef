// unroll in a browser: reads the page's query, starts the game and hands its frames to the
// browser's animation loop. main returns at once; the page keeps the module running.

#include "app/PageQuery.h"
#include "engine/core/Log.h"
#include "web/WebGame.h"

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The page's query ("?autoplay=1"), as the browser has it.
std::string PageQueryText() {
    const char* text = emscripten_run_script_string("window.location.search || ''");
    return text != nullptr ? text : "";
}

void RunFrame(void* game) {
    auto* run = static_cast<Web::WebGame*>(game);
    run->Frame();
    if (run->Ended()) {
        emscripten_cancel_main_loop();
    }
}

EM_JS(void, TellTapPoint, (float x, float y), { Module.unrollTapPointFound = {x : x, y : y}; });

// Lives as long as the page: the browser calls its frames after main has returned.
std::unique_ptr<Web::WebGame> TheGame;

}  // namespace

// For the page's own script (Module.unrollTapPoint in web/pre.js): where the player would tap
// next, so that a test plays through the touch path without knowing where the camera puts the
// rolls. Writes the point to Module.unrollTapPointFound; 0 when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE int unroll_next_tap_point() {
    const auto point = TheGame ? TheGame->NextTapPoint() : std::nullopt;
    if (!point) {
        return 0;
    }
    TellTapPoint(point->x, point->y);
    return 1;
}

int main() {
    App::HostOptions options;
    for (const std::string& refused : App::ParsePageQuery(PageQueryText(), options)) {
        std::fprintf(stderr, "unroll: %s; the page goes on without it\n", refused.c_str());
    }
    Engine::LogLevel level = Engine::LogLevel::Info;
    Engine::Log::ParseLevel(options.LogLevel, level);
    Engine::Log::SetLevel(level);

    TheGame = std::make_unique<Web::WebGame>(options);
    if (!TheGame->Start()) {
        return 0;
    }
    emscripten_set_main_loop_arg(RunFrame, TheGame.get(), 0, false);
    return 0;
}
