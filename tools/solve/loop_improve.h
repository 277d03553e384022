// SPDX-License-Identifier: MIT
// Making a loop better a little at a time: the quick answer the exact search
// starts from, and the answer it gives when a limit stops it.
#pragma once

#include "solve/deadline.h"
#include "solve/solve_board.h"

#include <vector>

// Widens the loop step by step, each step keeping it legal and adding
// points (by LoopScore): a side of the loop is pushed out by one cell (two
// new cells), or by two. Stops when no step adds points or the deadline has
// passed. A loop that breaks a rule is left as it is.
std::vector<TLoopCell> ImproveLoop(const TSolveBoard& board, std::vector<TLoopCell> loop, const TDeadline& deadline);
