// unroll: the game's executable. Picks a host, prepares the world, runs the frame loop, and
// leaves through the one clean shutdown path.

#include "app/ContentCheck.h"
#include "app/FrameLoop.h"
#include "app/HeadlessHost.h"
#include "app/HostOptions.h"
#include "app/ShutdownSignal.h"
#include "app/WindowHost.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <cstdio>
#include <iostream>
#include <memory>

#ifndef UNROLL_CONTENT_DIR
#define UNROLL_CONTENT_DIR "content"
#endif

int main(int argc, char** argv) {
    App::HostOptions options;
    if (auto exitCode = App::ParseHostOptions(argc, argv, options)) {
        return *exitCode;
    }
    Engine::LogLevel level = Engine::LogLevel::Info;
    Engine::Log::ParseLevel(options.LogLevel, level);
    Engine::Log::SetLevel(level);
    if (options.CheckContent) {
        const auto content = options.ContentDir ? *options.ContentDir : std::filesystem::path(UNROLL_CONTENT_DIR);
        return App::RunContentCheck(content, {}, std::cout);
    }
    App::ShutdownSignal::Install();

    auto world = std::make_unique<Engine::World>();
    Engine::Application& app = world->GetApplication();
    if (options.SeedGiven) {
        world->GetRandom().Seed(options.Seed);
    }
    if (options.DataDir) {
        app.SetPersistentDataPath(*options.DataDir);
    }
    app.SetContentPath(options.ContentDir ? *options.ContentDir : std::filesystem::path(UNROLL_CONTENT_DIR));

    std::unique_ptr<App::IHost> host;
    if (options.Host == App::HostKind::Headless) {
        host = std::make_unique<App::HeadlessHost>(options.FixedDt <= 0.0f);
    } else {
        host = std::make_unique<App::WindowHost>();
    }
    std::string error;
    if (!host->Open(*world, error)) {
        std::fprintf(stderr,
                     "unroll: %s.\n"
                     "unroll: to run without a window, use --headless (for example: unroll --headless --frames 600).\n",
                     error.c_str());
        return 2;
    }
    Engine::Log::Info("Unroll started ({}); saving progress under {}",
                      options.Host == App::HostKind::Headless ? "headless" : "window", app.PersistentDataPath().string());

    // Until the game is wired in, the world holds one empty scene.
    world->CreateScene("Empty");

    const App::StopReason reason = App::RunFrameLoop(*host, *world, options);
    Engine::Log::Info("Shutting down: {}", App::ToString(reason));
    world->Shutdown();
    world.reset();
    host->Close();
    Engine::Log::Info("Goodbye");
    return 0;
}
