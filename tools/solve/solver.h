// SPDX-License-Identifier: MIT
// The best loop on a board, found and proven by a frontier dynamic programme.
//
// The solver works on a board of its own (TSolveBoard) rather than on Field,
// so that small boards can be solved through the same code as the 13 x 13
// one. Its rules are those of the route evaluation: a simple cycle through
// the house; straight in a red flower with a turn in at least one cell beside
// it on the loop; a turn in a blue flower with both cells beside it straight;
// points 1, 3 and 4 for empty cells, red and blue flowers, 0 for the house.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Rows x Cols cells of the kinds ' ', 'C', 'P', 'H', row by row. Both sides
// are odd and the house stands at the centre, its four neighbours empty.
struct TSolveBoard {
    int Rows = 0;
    int Cols = 0;
    std::vector<char> Cells;

    // Row and column count from 1, as cell names do; Cells holds them row by
    // row, which is also the order in which the search decides them.
    std::size_t Index(int row, int col) const { return static_cast<std::size_t>((row - 1) * Cols + (col - 1)); }
    char At(int row, int col) const { return Cells[Index(row, col)]; }
    char& At(int row, int col) { return Cells[Index(row, col)]; }
    int HouseRow() const { return (Rows + 1) / 2; }
    int HouseCol() const { return (Cols + 1) / 2; }
};

// The largest side the search takes on.
inline constexpr int MaxSolveSide = 13;

// Empty cells with the house at the centre.
TSolveBoard EmptySolveBoard(int rows, int cols);

// The program's own board, as FillField sets it.
TSolveBoard OwnSolveBoard();

// Why the solver cannot take this board, or "" when it can.
std::string SolveBoardProblem(const TSolveBoard& board);

struct TLoopCell {
    int Row;
    int Col;
};

// States per cell in the quick pass, when the caller does not say.
inline constexpr std::size_t DefaultBeamWidth = 1000;
inline constexpr std::size_t DefaultWideBeamWidth = 4000;

// States the exact search from the top keeps at most before the search
// from both ends takes over: random boards take up to a few ten thousand,
// the hard ones millions.
inline constexpr std::size_t DefaultOneWayStates = 200000;

// Entries (bytes) in all the future bound's tables; beyond it some flags are forgotten.
inline constexpr std::size_t DefaultBoundBudget = std::size_t{48} << 20;
// What the search may hold besides, so that a solve stays well within 256 MiB.
inline constexpr std::size_t DefaultMemoryBudget = std::size_t{176} << 20;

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

// "g7, f7, ..., g7", each cell moved by the given rows and columns first.
std::string LoopRouteText(const std::vector<TLoopCell>& loop, int rowShift = 0, int colShift = 0);
