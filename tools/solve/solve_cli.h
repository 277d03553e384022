// SPDX-License-Identifier: MIT
// lorvane-solve: the best loop on a board, and the proof that none scores more.
//
// The whole program lives here so that tests and benchmarks run it in-process
// with streams of their own; main() only hands over the real ones.
#pragma once

#include "cli/tool.h"

#include <span>
#include <string_view>

inline constexpr int SolveExitOk = ExitOk;
// Wrong usage, a board that cannot be read or solved, or output that cannot be written.
inline constexpr int SolveExitRefused = ExitFailure;
inline constexpr int SolveExitSoftware = ExitSoftware;
inline constexpr int SolveExitNoMemory = ExitNoMemory;

using TSolveStreams = TCliStreams;

// args are the command-line arguments after the program name. Returns the
// exit status.
int RunSolve(std::span<const std::string_view> args, TSolveStreams streams);
