#pragma once
// The disposable contract: an object bound under IDisposable is told when its container is torn
// down (newest first, once each), before the container frees anything it owns.

namespace Engine::DI {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace Engine::DI
