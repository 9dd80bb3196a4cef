#pragma once
// Whether this run's progress reaches the save file, for whatever tells the player.

#include <string>

namespace Services::SaveLoad {

class ISaveStatus {
public:
    virtual ~ISaveStatus() = default;
    // False when this run does not save (its folder cannot be used, another copy of the game holds
    // it, an unreadable save could not be moved aside) or when the last save failed.
    virtual bool IsSaving() const = 0;
    // Why not, as a sentence for the log and the notice; empty while saving.
    virtual const std::string& WhyNotSaving() const = 0;
};

}  // namespace Services::SaveLoad
