#pragma once

#include <functional>
#include <string>

namespace Infrastructure::SceneLoaders {

class ISceneLoader {
public:
    virtual ~ISceneLoader() = default;
    // Loads the named scene in place of the open one and calls onLoaded once it is in; at once,
    // before returning, when that scene is already the current one.
    virtual void Load(const std::string& name, std::function<void()> onLoaded) = 0;
};

}  // namespace Infrastructure::SceneLoaders
