// SPDX-License-Identifier: MIT
// What the solver's tests share: boards drawn or made at random, and a solve
// whose every loop, and every loop a pass hands over on the way, is scored
// again by the evaluation's own rules.
#pragma once

#include "board_on_field.h"
#include "evaluation/evaluation.h"
#include "solve/solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

// Under the sanitizers only every tenth board of a sweep is checked (against
// brute force, or turned and mirrored), and one board of each shape where the
// enumeration is long.
#ifdef LORVANE_SOLVE_SHORT_SWEEP
inline constexpr int SweepStep = 10;
#else
inline constexpr int SweepStep = 1;
#endif

struct TShift {
    int Rows, Cols;
};

// How far the board's cells move to stand on Field, its house on g7.
inline TShift FieldShift(const TSolveBoard& board) { return {HouseRow - board.HouseRow(), HouseCol - board.HouseCol()}; }

inline int ScoreByRules(const TSolveBoard& board, const std::vector<TLoopCell>& loop)
{
    const TShift shift = FieldShift(board);
    const TBoardOnField onField = OnField(board);
    return EvaluateRouteText(LoopRouteText(loop, shift.Rows, shift.Cols));
}

inline const char* PassName(TSolvePass pass)
{
    switch (pass) {
    case TSolvePass::Quick: return "quick pass";
    case TSolvePass::UpsideDown: return "upside-down pass";
    case TSolvePass::Exact: return "exact pass";
    }
    return "?";
}

// Solves with every loop a pass hands over checked on the way: the reader
// takes it whole, and the rules give it the score the pass claims. So does
// the loop of the answer.
inline TSolveResult SolveChecked(const TSolveBoard& board, TSolveOptions options = {})
{
    options.WatchPasses = [](const TPassLoop& found) {
        EXPECT_GT(found.Score, 0) << PassName(found.Pass);
        EXPECT_EQ(ScoreByRules(found.Board, found.Loop), found.Score)
            << PassName(found.Pass) << ": " << LoopRouteText(found.Loop);
    };
    const TSolveResult result = SolveLoop(board, options);
    EXPECT_EQ(ScoreByRules(board, result.Loop), result.Score) << LoopRouteText(result.Loop);
    return result;
}

inline std::string Picture(const TSolveBoard& board)
{
    std::string text;
    for (int row = 1; row <= board.Rows; ++row) {
        text += '|';
        for (int col = 1; col <= board.Cols; ++col)
            text += board.At(row, col);
        text += "|\n";
    }
    return text;
}

// Flowers at random, the house's neighbours kept empty.
inline TSolveBoard RandomBoard(int rows, int cols, unsigned seed, double flowers, double redShare)
{
    TSolveBoard board = EmptySolveBoard(rows, cols);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int row = 1; row <= rows; ++row)
        for (int col = 1; col <= cols; ++col) {
            if (std::abs(row - board.HouseRow()) + std::abs(col - board.HouseCol()) <= 1)
                continue;
            if (unit(random) < flowers)
                board.At(row, col) = unit(random) < redShare ? RedFlower : BlueFlower;
        }
    return board;
}

// A board drawn row by row.
inline TSolveBoard DrawnBoard(const std::vector<std::string>& rows)
{
    TSolveBoard board{static_cast<int>(rows.size()), static_cast<int>(rows[0].size()), {}};
    for (const std::string& row : rows)
        board.Cells.insert(board.Cells.end(), row.begin(), row.end());
    return board;
}

// Red flowers on every cell whose row and column are both even: the frontier
// carries a flag on nearly every plug, and the bound, which lets the cells to
// come close up in many small loops, is far above the best single loop.
// Stopped early, the solver must still answer with a good loop, and a limit
// on how good any loop can be.
inline TSolveBoard EvenCellsRedLattice()
{
    TSolveBoard board = EmptySolveBoard(BoardSize, BoardSize);
    for (int row = 2; row <= BoardSize; row += 2)
        for (int col = 2; col <= BoardSize; col += 2)
            board.At(row, col) = RedFlower;
    return board;
}

// A red checkerboard whose phase shifts below row `shift`: the red rule
// carries a flag on every plug, which makes the bound's tables large.
inline TSolveBoard ShiftedRedCheckerboard(int shift)
{
    TSolveBoard board = EmptySolveBoard(BoardSize, BoardSize);
    for (int row = 1; row <= BoardSize; ++row)
        for (int col = 1; col <= BoardSize; ++col)
            if ((row + col + (row > shift ? 1 : 0)) % 2 == 0 && std::abs(row - HouseRow) + std::abs(col - HouseCol) > 1)
                board.At(row, col) = RedFlower;
    return board;
}
