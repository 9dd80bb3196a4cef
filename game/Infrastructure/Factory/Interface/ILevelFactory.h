#pragma once

namespace Infrastructure::Factory::Interface {

// The level factory as the state machine sees it.
class ILevelFactory {
public:
    virtual ~ILevelFactory() = default;
    virtual void Init() = 0;
    virtual void Cleanup() = 0;
    virtual void SaveProgress() = 0;
    virtual void WarmUp() = 0;
};

}  // namespace Infrastructure::Factory::Interface
