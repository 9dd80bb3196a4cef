#pragma once
// SIGINT and SIGTERM ask the frame loop to stop; the loop then takes the clean shutdown path.

namespace App {

class ShutdownSignal {
public:
    static void Install();
    static bool Received();
    static void Reset();
};

}  // namespace App
