#pragma once
// The loop every host runs: pump events, step the world, show the frame, hold the frame rate;
// then the one clean shutdown path, whichever way the run ended.

#include "app/HostOptions.h"
#include "app/IHost.h"

namespace Engine {
class World;
}

namespace App {

enum class StopReason { WindowClosed, FramesDone, Signal, QuitRequested, FatalError };

const char* ToString(StopReason reason);

class FrameStats;

// Runs until the window closes, --frames runs out, a signal arrives or the game asks to quit.
// stats, if given, records every frame's time.
//
// When the game reports a fatal error (or has not become ready within options.StartUpTimeout
// seconds of wall time), a headless or offscreen run stops at once with FatalError; a window shows the error
// screen and runs on, paced, until the player closes it. While the game is starting, a paced
// loop begins the next frame as soon as a load has finished instead of waiting out the frame.
StopReason RunFrameLoop(IHost& host, Engine::World& world, const HostOptions& options,
                        FrameStats* stats = nullptr);

}  // namespace App
