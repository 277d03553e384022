// SPDX-License-Identifier: MIT
// The time limit of a solve, and the one place that asks the clock whether
// it has passed.
#pragma once

#include <chrono>
#include <optional>

using TClock = std::chrono::steady_clock;

inline double SecondsSince(TClock::time_point start)
{
    return std::chrono::duration<double>(TClock::now() - start).count();
}

class TDeadline {
public:
    // No limit.
    TDeadline() = default;

    // `seconds` after `start`; 0 or less is no limit. So is a limit so long
    // that the clock's ticks could not count it: it would wrap round into one
    // already past, and no search needs it.
    TDeadline(TClock::time_point start, double seconds)
    {
        if (seconds > 0 && seconds < LongestLimit)
            at_ = start + std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(seconds));
    }

    bool Limited() const { return at_.has_value(); }
    bool Passed() const { return at_ && TClock::now() >= *at_; }
    // Seconds until it passes (less than 0 once it has); 0 without a limit.
    double SecondsLeft() const { return at_ ? std::chrono::duration<double>(*at_ - TClock::now()).count() : 0; }

private:
    // Seconds; a year is far beyond any search.
    static constexpr double LongestLimit = 365.0 * 24 * 60 * 60;

    std::optional<TClock::time_point> at_;
};
