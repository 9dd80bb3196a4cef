#pragma once
// What an awaited operation raises when it was ended from outside rather than failing: the game
// shut down before a load finished. A task that ends with it has nothing to report, so the
// fire-and-forget boundary logs it at debug level only.

#include <stdexcept>
#include <string>

namespace Engine {

class Cancelled : public std::runtime_error {
public:
    explicit Cancelled(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace Engine
