// SPDX-License-Identifier: MIT
#include "solve/deadline.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <time.h>
#endif

// Reads the processor time the operating system has charged to the calling thread, kernel and user
// together, and returns it in seconds.
double ThreadSeconds()
{
#if defined(_WIN32)
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0;
    // The count comes in two 32-bit halves: high 1 with low 0 is 4294967296 ticks, about 429.5
    // seconds.
    const auto ticks = [](const FILETIME& time) {
        return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    };
    return (ticks(kernel) + ticks(user)) * 1e-7;  // in hundreds of nanoseconds
#else
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
#endif
}
