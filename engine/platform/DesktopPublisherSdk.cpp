/*
 * Sets a flag on the first Initialize call, which turns later calls away before the log.
 */
#include "engine/platform/DesktopPublisherSdk.h"

#include "engine/core/Log.h"

namespace Engine {

void DesktopPublisherSdk::Initialize() {
    if (_initialized) {
        return;
    }
    _initialized = true;
    Log::Info("Publisher SDK set up (desktop: nothing to connect to)");
}

}  // namespace Engine
