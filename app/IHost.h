#pragma once
// A host runs the frame loop on a platform: a window, or nothing at all (headless).

#include <string>

namespace Engine {
class World;
}

namespace App {

class IHost {
public:
    virtual ~IHost() = default;
    // Opens the platform side; false with a message a player can act on when it cannot.
    virtual bool Open(Engine::World& world, std::string& error) = 0;
    // Hands this frame's platform events to the world. False once the user has closed the window.
    virtual bool PumpEvents(Engine::World& world) = 0;
    // After the frame: show it.
    virtual void EndFrame(Engine::World& world) = 0;
    // Whether the loop should sleep to hold the target frame rate (vsync may do it already).
    virtual bool WantsFramePacing() const = 0;
    virtual void Close() = 0;
};

}  // namespace App
