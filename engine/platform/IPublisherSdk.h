#pragma once
// The publisher's SDK, of which the game makes one set-up call at start-up. On desktop there is no
// publisher back end; the implementation only notes the call in the log.

namespace Engine {

class IPublisherSdk {
public:
    virtual ~IPublisherSdk() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
};

}  // namespace Engine
