#pragma once
// Connects the UI to the host: the canvas's screen size follows the screen the camera draws to,
// and the pointer router routes the touches of the engine's input, so buttons take the same taps
// the game reads.

namespace Engine {
class World;
}

namespace App {

class UiInputBridge {
public:
    // Adds the screen metrics (kept equal to Engine::Screen) and a pointer router fed by
    // Engine::Input to the world. Idempotent.
    static void AddTo(Engine::World& world);
};

}  // namespace App
