#pragma once

#include "Data/DataGame.h"

#include <memory>

namespace Services::PersistentProgress {

// Holds the one shared progress object of the run.
class IPersistentProgressService {
public:
    virtual ~IPersistentProgressService() = default;
    // Empty until the start-up chain assigns it.
    virtual const std::shared_ptr<Data::DataGame>& Progress() const = 0;
    virtual void SetProgress(std::shared_ptr<Data::DataGame> progress) = 0;
};

}  // namespace Services::PersistentProgress
