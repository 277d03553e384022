// SPDX-License-Identifier: MIT
// Making a loop better a little at a time: the quick answer the exact search
// starts from, and the answer it gives when a limit stops it.
#pragma once

#include "solver.h"

#include <functional>
#include <vector>

// The loop's points by the rules, or -1 when it breaks one of them. The loop
// runs from the house round to the house again and must be a simple cycle.
int LoopPoints(const TSolveBoard& board, const std::vector<TLoopCell>& loop);

// Widens the loop step by step, each step keeping it legal and adding
// points: a side of the loop is pushed out by one cell (two new cells), or
// by two. Stops when no step adds points or `timeIsUp` says so.
std::vector<TLoopCell> ImproveLoop(
    const TSolveBoard& board, std::vector<TLoopCell> loop, const std::function<bool()>& timeIsUp);
