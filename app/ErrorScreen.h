#pragma once
// What a player sees when the game cannot go on: a plain screen over everything, built in code
// (the content may be what is broken), saying what went wrong and that closing the window quits.

#include <cstddef>
#include <string>

namespace Engine {
class World;
}

namespace App {

class ErrorScreen {
public:
    // Adds the screen to the world (call it once).
    static void Show(Engine::World& world, const std::string& why);
    // Breaks text into lines of at most width characters, at spaces where it can.
    static std::string Wrap(const std::string& text, std::size_t width);
};

}  // namespace App
