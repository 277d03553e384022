// SPDX-License-Identifier: MIT
// The best loop on a board, found and proven by a frontier dynamic programme.
//
// The solver works on a board of its own (TSolveBoard) rather than on Field,
// so that small boards can be solved through the same code as the 13 x 13
// one. Its rules are those of the route evaluation: a simple cycle through
// the house; straight in a red flower with a turn in at least one cell beside
// it on the loop; a turn in a blue flower with both cells beside it straight;
// points 1, 3 and 4 for empty cells, red and blue flowers, 0 for the house.
// Loops are scored by the evaluation itself (LoopScore).
//
// Where things are, from the outside in:
//   solve_loop.cpp       SolveLoop: the phases of a solve, in order
//   tuning.h             every tuning constant, with its reason
//   deadline.h           the time limit, in processor time
//   solve_board.h        the boards, their checks, loops scored and written as routes
//   orientation.h        boards and loops turned on their side or upside down
//   loop_improve.h       pushing a loop's sides outwards
//   frontier.h           the frontier: cells, plugs, keys and the flower rules
//   frontier_search.h    the search over the frontier, exact or keeping the best states
//   both_ways.h          the exact search from both ends, meeting in the middle
//   future_bound.h       the limit on what the cells to come can add
//   state_table.h        where the search keeps its states
//   large_block.h        memory for the large tables
//   board_file.h         reading a board from text
//   solve_cli.h          the command line of lorvane-solve
#pragma once

#include "solve/solve_board.h"
#include "solve/tuning.h"

#include <cstddef>
#include <functional>
#include <vector>

// The steps of a solve that find loops, in the order they run.
enum class TSolvePass {
    Quick,       // the first, inexact pass from the top, and its wider retry
    UpsideDown,  // the first pass again, upside down, when the search from both ends takes over
    Exact,       // an exact pass: the best loop above its floor
};

// A loop as a pass hands it over, before it is pushed out: the pass says it
// scores Score on Board.
struct TPassLoop {
    TSolvePass Pass;
    const TSolveBoard& Board;
    const std::vector<TLoopCell>& Loop;
    int Score;
};

struct TSolveOptions {
    // Seconds of the solving thread's processor time; 0 or less, or too long
    // to matter (+inf), for none. However short, the solve still runs its
    // first bound and quick pass to the end and answers with their loop.
    double TimeLimit = 0;
    // States per cell in the first, inexact pass, which finds a good loop
    // quickly, from the top and again upside down. 0 skips it.
    std::size_t BeamWidth = DefaultBeamWidth;
    // Whether the exact passes may search from the top and the bottom at
    // once, meeting in the middle, rather than from the top alone. Both give
    // the same score; on hard boards the meeting is far quicker, on easy ones
    // the search from the top, which goes first and hands over once it has
    // kept more than OneWayStates states in a pass.
    bool BothWays = true;
    std::size_t OneWayStates = DefaultOneWayStates;
    // Bytes all the solve's tables may hold at once, the bound tables
    // included; a search that would need more stops, its loop not proven.
    std::size_t MemoryBudget = DefaultMemoryBudget;
    // Bytes of one bound table (within a quarter of MemoryBudget): the first
    // table keeps every flag when it needs at most WholeBoundBudget; a larger
    // one, and those of the search from both ends, forget flags until they
    // fit in BoundBudget. Every flag kept makes the bound closer.
    std::size_t WholeBoundBudget = DefaultWholeBoundBudget;
    std::size_t BoundBudget = DefaultBoundBudget;
    // Called with every loop a pass hands over, so that it can be checked;
    // the solve goes on as it would without it.
    std::function<void(const TPassLoop&)> WatchPasses;
};

struct TSolveStats {
    double BoundSeconds = 0;  // computing the limit on what the cells to come can add
    int Bound = 0;            // that limit for the whole board: no loop scores more
    int BeamScore = 0;        // what the first pass from the top found, pushed out
    int UpsideDownScore = 0;  // after the first pass upside down, run when the search from both ends takes over
    double BeamSeconds = 0;
    int Passes = 0;               // exact passes run
    std::size_t States = 0;       // states kept over all cells of the exact passes
    std::size_t WidestLayer = 0;  // most states kept after one cell
    std::size_t PeakBytes = 0;    // the most the passes held at once
};

// Why a solve ended before it could prove its loop the best.
enum class TSolveStop {
    None,  // it did not: the loop is the best
    TimeLimit,
    MemoryLimit,  // the search would have outgrown its memory
};

struct TSolveResult {
    int Score = 0;
    std::vector<TLoopCell> Loop;  // from the house round to the house again
    bool Optimal = false;         // no loop scores more
    TSolveStop Stopped = TSolveStop::None;
    double Seconds = 0;
    TSolveStats Stats;
};

// Throws std::invalid_argument for a board SolveBoardProblem refuses.
TSolveResult SolveLoop(const TSolveBoard& board, const TSolveOptions& options = {});
