/*
 * Keeps one shared pointer to the progress and hands it out by reference, so a caller holding that
 * reference sees a later SetProgress replace it.
 */
#pragma once

#include "Services/PersistentProgress/IPersistentProgressService.h"

namespace Services::PersistentProgress {

class PersistentProgressService final : public IPersistentProgressService {
public:
    const std::shared_ptr<Data::DataGame>& Progress() const override { return _progress; }
    void SetProgress(std::shared_ptr<Data::DataGame> progress) override { _progress = std::move(progress); }

private:
    std::shared_ptr<Data::DataGame> _progress;
};

}  // namespace Services::PersistentProgress
