#pragma once

namespace Infrastructure::Factory::Interface {

// The level factory as a level's controller sees it.
class IMainGameplayFactory {
public:
    virtual ~IMainGameplayFactory() = default;
    virtual void NextLevel() = 0;
    virtual void IncreaseLevelOrRandomLevel() = 0;
};

}  // namespace Infrastructure::Factory::Interface
