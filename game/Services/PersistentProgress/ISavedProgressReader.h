#pragma once

namespace Data {
struct DataGame;
}

namespace Services::PersistentProgress {

// Something that takes what it needs from the progress.
class ISavedProgressReader {
public:
    virtual ~ISavedProgressReader() = default;
    virtual void LoadProgress(Data::DataGame& progress) = 0;
};

}  // namespace Services::PersistentProgress
