/*
 * Reads the steady clock, so wall-clock changes don't disturb measured intervals.
 */
#include <chrono>

#include "SupportDefs.h"

bigtime_t system_time() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
