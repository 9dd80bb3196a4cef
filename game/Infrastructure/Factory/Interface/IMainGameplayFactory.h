#pragma once

namespace Infrastructure::Factory::Interface {

// The level factory as a level's controller sees it.
class IMainGameplayFactory {
public:
    virtual ~IMainGameplayFactory() = default;
    virtual void NextLevel() = 0;
    virtual void IncreaseLevelOrRandomLevel() = 0;
    // Writes the progress to the save file now: the controller banks a win with it, because a
    // phone may end the game before any clean exit. Throws when the file cannot be written.
    virtual void SaveProgress() = 0;
};

}  // namespace Infrastructure::Factory::Interface
