#include "app/ShutdownSignal.h"

#include <atomic>
#include <csignal>

namespace App {

namespace {
std::atomic<bool> g_received{false};

extern "C" void OnSignal(int) {
    g_received.store(true);
}
}  // namespace

void ShutdownSignal::Install() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed terminal: the player is gone, but the progress still deserves its save.
    sigaction(SIGHUP, &action, nullptr);
}

bool ShutdownSignal::Received() {
    return g_received.load();
}

void ShutdownSignal::Reset() {
    g_received.store(false);
}

}  // namespace App
