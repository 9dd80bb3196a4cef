#pragma once

#include "Services/PersistentProgress/ISavedProgressReader.h"

namespace Services::PersistentProgress {

// Something that also writes its own state into the progress before a save.
class ISavedProgress : public ISavedProgressReader {
public:
    virtual void UpdateProgress(Data::DataGame& progress) = 0;
};

}  // namespace Services::PersistentProgress
