// Sleep: the calling thread waits, on the tests' virtual clock too.
#include "win32_state.h"

#include <chrono>
#include <thread>

VOID Sleep(DWORD milliseconds) {
    if (win32::ClockIsVirtual()) {
        win32::SleepOnVirtualClock(milliseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
