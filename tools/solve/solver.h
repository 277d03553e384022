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
//   deadline.h           the time limit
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

#include "solve_board.h"
#include "tuning.h"

#include <cstddef>
#include <functional>
#include <vector>

// The steps of a solve that find loops, in the order they run.
enum class TSolvePass {
    Quick,       // the first, inexact pass from the top, and its wider retry
    Seed,        // the best loop of the board without its outer ring
    Band,        // the best loop that keeps all outside one band of rows or columns
    Wide,        // the second, wider inexact pass
    UpsideDown,  // the first pass again, upside down, when the search from both ends takes over
    Exact,       // an exact pass: the best loop above its floor
};

// A loop as a pass hands it over, before it is pushed out: the pass says it
// scores Score on Board, the board the pass searched (a smaller one for the
// seed's own passes).
struct TPassLoop {
    TSolvePass Pass;
    const TSolveBoard& Board;
    const std::vector<TLoopCell>& Loop;
    int Score;
};

struct TSolveOptions {
    double TimeLimit = 0;  // seconds; 0 or less, or too long to matter (+inf), for none
    // States per cell in the first, inexact pass, which finds a good loop
    // quickly, from the top and again upside down. 0 skips it.
    std::size_t BeamWidth = DefaultBeamWidth;
    // The three steps below find better loops than the first pass now and
    // then, but on the boards measured (1,100 random ones, the red lattice,
    // the hill climb's finds) they cost more time than the better floor
    // saves the exact passes, even under a time limit; they are left off
    // unless asked for.
    // Whether to start from the best loop on the board without its outer
    // ring, found the same way in a short time and pushed outwards.
    bool SeedFromInside = false;
    // Whether to make the quick loop better one band of rows or columns at a time.
    bool ImproveInBands = false;
    // States per cell in a second inexact pass after the bands, run when they
    // leave the loop well below the bound; 0 skips it. Wider than the first,
    // it sees the loops the bands cannot reach by small changes
    // (DefaultWideBeamWidth is a good width).
    std::size_t WideBeamWidth = 0;
    // Whether a solve with a time limit first finds a loop with a small
    // bound table, quick to compute, so that a short limit still ends with a
    // good loop.
    bool QuickFirst = true;
    // Whether the exact passes may search from the top and the bottom at
    // once, meeting in the middle, rather than from the top alone. Both give
    // the same score; on hard boards the meeting is far quicker, on easy ones
    // the search from the top, which goes first and hands over once it has
    // kept more than OneWayStates states in a pass.
    bool BothWays = true;
    std::size_t OneWayStates = DefaultOneWayStates;
    std::size_t BoundBudget = DefaultBoundBudget;    // bytes
    std::size_t MemoryBudget = DefaultMemoryBudget;  // bytes the search may hold besides
    // Called with every loop a pass hands over, so that it can be checked;
    // the solve goes on as it would without it.
    std::function<void(const TPassLoop&)> WatchPasses;
};

struct TSolveStats {
    double BoundSeconds = 0;  // computing the limit on what the cells to come can add
    int Bound = 0;            // that limit for the whole board: no loop scores more
    int SeedScore = 0;        // what the loop from the inner board scored here, pushed out
    int BeamScore = 0;        // what the first pass from the top found, pushed out
    int UpsideDownScore = 0;  // after the first pass upside down, run when the search from both ends takes over
    double BeamSeconds = 0;
    int BandScore = 0;  // after the seed and making it better band by band
    double BandSeconds = 0;
    int WideBeamScore = 0;  // after the second, wider pass
    double WideBeamSeconds = 0;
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
