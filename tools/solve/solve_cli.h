// SPDX-License-Identifier: MIT
// lorvane-solve: the best loop on a board, and the proof that none scores more.
//
// The whole program lives here so that tests and benchmarks run it in-process
// with streams of their own; main() only hands over the real ones.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

inline constexpr int SolveExitOk = 0;
inline constexpr int SolveExitRefused =
    2;  // wrong usage, a board that cannot be read or solved, or output that cannot be written
inline constexpr int SolveExitSoftware = 70;
inline constexpr int SolveExitNoMemory = 71;

struct TSolveStreams {
    std::istream& In;  // the board when BOARD is "-"
    std::ostream& Out;
    std::ostream& Err;
    bool InClosed = false;  // the program was started with standard input closed
};

// args are the command-line arguments after the program name. Returns the
// exit status.
int RunSolve(std::span<const std::string_view> args, TSolveStreams streams);
