#include "app/StopSignals.h"

#include <csignal>

namespace Tavrin {

namespace {
// Only a lock-free flag may be touched from a signal handler.
volatile std::sig_atomic_t stopSignalled = 0;

extern "C" void OnStopSignal(int) {
    stopSignalled = 1;
}
}  // namespace

void InstallStopSignals() {
    stopSignalled = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool StopSignalled() {
    return stopSignalled != 0;
}

}  // namespace Tavrin
