// SPDX-License-Identifier: MIT
// lorvane-score: scores route texts from files and explains the result.
//
// The whole program is a library so that tests and benchmarks run it
// in-process with streams of their own; main() only hands over the real ones.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

inline constexpr int ScoreExitOk = 0;
// A file could not be read, the output not written, or the command line was wrong.
inline constexpr int ScoreExitFailure = 2;
inline constexpr int ScoreExitNoMemory = 71;

// The --help text.
extern const std::string_view ScoreUsage;

struct TScoreStreams {
    std::istream& In;  // standard input
    std::ostream& Out;
    std::ostream& Err;
    bool InClosed = false;  // the program was started with standard input closed
};

// args are the command-line arguments after the program name. Returns the
// exit status.
int RunScore(std::span<const std::string_view> args, TScoreStreams streams);
