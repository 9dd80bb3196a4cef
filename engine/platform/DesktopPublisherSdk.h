#pragma once

#include "engine/platform/IPublisherSdk.h"

namespace Engine {

class DesktopPublisherSdk final : public IPublisherSdk {
public:
    // Logs once; later calls do nothing.
    void Initialize() override;
    bool IsInitialized() const override { return _initialized; }

private:
    bool _initialized = false;
};

}  // namespace Engine
