#pragma once
// The error an awaited load raises when it failed: "cannot load 'Levels/Level 9.prefab': <cause>".

#include <stdexcept>
#include <string>

namespace Engine {

class AssetLoadError : public std::runtime_error {
public:
    // what: the load as the caller named it ("'Scenes'", "asset id '…'", "label 'Levels'").
    AssetLoadError(const std::string& what, std::string cause)
        : std::runtime_error("cannot load " + what + ": " + cause), _cause(std::move(cause)) {}

    // Why it failed, without the "cannot load" part (a ContentError's message, for instance).
    const std::string& Cause() const { return _cause; }

private:
    std::string _cause;
};

}  // namespace Engine
