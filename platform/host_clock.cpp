/*
 * Reads the steady clock, which setting the system time does not move.
 */
#include "host_clock.h"

#include <chrono>

double hostClockSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
