// SPDX-License-Identifier: MIT
// lorvane-score: scores route texts from files and explains the result.
//
// The whole program is a library so that tests and benchmarks run it
// in-process with streams of their own; main() only hands over the real ones.
#pragma once

#include "cli/tool.h"

#include <span>
#include <string_view>

inline constexpr int ScoreExitOk = ExitOk;
// A file could not be read, the output not written, or the command line was wrong.
inline constexpr int ScoreExitFailure = ExitFailure;
inline constexpr int ScoreExitNoMemory = ExitNoMemory;

// The --help text.
extern const std::string_view ScoreUsage;

using TScoreStreams = TCliStreams;

// args are the command-line arguments after the program name. Returns the
// exit status.
int RunScore(std::span<const std::string_view> args, TScoreStreams streams);
