// SPDX-License-Identifier: MIT
// The time limit of a solve, and the one place that asks the clock whether
// it has passed.
//
// The limit counts the processor time of the solving thread, not the time on
// the wall: on a busy machine the wall clock runs on while the solve waits
// for a processor, and a limit in wall time would then stop it before it had
// done the work the limit was meant to allow.
#pragma once

#include <chrono>
#include <optional>

// The wall clock, for the seconds a solve reports.
using TClock = std::chrono::steady_clock;

inline double SecondsSince(TClock::time_point start)
{
    return std::chrono::duration<double>(TClock::now() - start).count();
}

// Processor seconds this thread has used.
double ThreadSeconds();

class TDeadline {
public:
    // No limit.
    TDeadline() = default;

    // `seconds` of this thread's processor time from now; 0 or less is no
    // limit. So is a limit so long that no search needs it.
    explicit TDeadline(double seconds)
    {
        if (seconds > 0 && seconds < LongestLimit)
            at_ = ThreadSeconds() + seconds;
    }

    bool Limited() const { return at_.has_value(); }
    bool Passed() const { return at_ && ThreadSeconds() >= *at_; }
    // Seconds until it passes (less than 0 once it has); 0 without a limit.
    double SecondsLeft() const { return at_ ? *at_ - ThreadSeconds() : 0; }

private:
    // Seconds; a year is far beyond any search.
    static constexpr double LongestLimit = 365.0 * 24 * 60 * 60;

    std::optional<double> at_;
};
