// SPDX-License-Identifier: MIT
// The boards the solver takes, its loops on them, and the two ways a loop
// leaves the solver: scored by the route evaluation, and written as a route.
#pragma once

#include "board_on_field.h"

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

// The board on Field, its house on g7, until the result ends.
inline TBoardOnField OnField(const TSolveBoard& board)
{
    return {board.Rows, board.Cols, [&board](int row, int col) { return board.At(row, col); }};
}

// How a cell keeps or breaks the house's placement: the house stands at the
// centre and nowhere else, and its four neighbours are empty.
enum class THousePlacement {
    Kept,
    NoHouseAtCentre,
    SecondHouse,     // a house off the centre
    NeighbourTaken,  // a neighbour of the centre that is not empty
};
THousePlacement HousePlacementAt(const TSolveBoard& board, int row, int col);

// Why the solver cannot take this board, or "" when it can.
std::string SolveBoardProblem(const TSolveBoard& board);

struct TLoopCell {
    int Row;
    int Col;
};

// The loop's score by the route evaluation's rules, 0 when it breaks one.
// The loop runs from the house round to the house again. The rules read the
// board from Field, so the board stands there while they score, its house on
// g7, and the program's own board is back when the score is.
int LoopScore(const TSolveBoard& board, const std::vector<TLoopCell>& loop);

// "g7, f7, ..., g7", each cell moved by the given rows and columns first.
std::string LoopRouteText(const std::vector<TLoopCell>& loop, int rowShift = 0, int colShift = 0);
