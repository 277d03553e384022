// SPDX-License-Identifier: MIT
#include "solve/solve_board.h"

#include "evaluation/evaluation.h"

#include <cstdlib>

// Makes boards, checks their shape and house, and scores loops on them with the rules of the
// evaluation code. That code works on a field of its own with a fixed house, so LoopScore lays the
// board onto it and shifts the loop until the houses coincide. Field, Route, RouteLen and Trace
// live outside these functions, and each LoopScore call overwrites the route held there.
TSolveBoard EmptySolveBoard(int rows, int cols)
{
    TSolveBoard board{rows, cols, std::vector<char>(static_cast<std::size_t>(rows * cols), EmptyCell)};
    board.At(board.HouseRow(), board.HouseCol()) = House;
    return board;
}

TSolveBoard OwnSolveBoard()
{
    // Named so that it lives until the copying below is over; an unnamed temporary would be gone
    // before Field is read.
    const TBoardOnField own;
    TSolveBoard board = EmptySolveBoard(BoardSize, BoardSize);
    for (int row = 1; row <= BoardSize; ++row)
        for (int col = 1; col <= BoardSize; ++col)
            board.At(row, col) = Field[row][col];
    return board;
}

THousePlacement HousePlacementAt(const TSolveBoard& board, int row, int col)
{
    const char kind = board.At(row, col);
    const bool centre = row == board.HouseRow() && col == board.HouseCol();
    if (centre && kind != House)
        return THousePlacement::NoHouseAtCentre;
    if (!centre && kind == House)
        return THousePlacement::SecondHouse;
    // Row and column distances sum to 1 only for the four side neighbours; a diagonal cell has 2
    // and may hold a flower. A house beside the centre has already been reported as a second one.
    if (std::abs(row - board.HouseRow()) + std::abs(col - board.HouseCol()) == 1 && kind != EmptyCell)
        return THousePlacement::NeighbourTaken;
    return THousePlacement::Kept;
}

std::string SolveBoardProblem(const TSolveBoard& board)
{
    if (board.Rows < 3 || board.Cols < 3 || board.Rows % 2 == 0 || board.Cols % 2 == 0 || board.Rows > MaxSolveSide ||
        board.Cols > MaxSolveSide)
        return "the sides of the board must be odd numbers from 3 to " + std::to_string(MaxSolveSide);
    // Must come before the cells are read, since the loops below trust Rows and Cols to match what
    // Cells holds.
    if (board.Cells.size() != static_cast<std::size_t>(board.Rows * board.Cols))
        return "the board does not hold rows times columns cells";
    for (int row = 1; row <= board.Rows; ++row)
        for (int col = 1; col <= board.Cols; ++col) {
            const char kind = board.At(row, col);
            if (kind != EmptyCell && kind != RedFlower && kind != BlueFlower && kind != House)
                return "unknown cell kind at row " + std::to_string(row) + ", column " + std::to_string(col);
            switch (HousePlacementAt(board, row, col)) {
            case THousePlacement::Kept: break;
            case THousePlacement::NeighbourTaken: return "the four neighbours of the house must be empty";
            case THousePlacement::NoHouseAtCentre:
            case THousePlacement::SecondHouse:
                return "the house must stand at the centre of the board, and nowhere else";
            }
        }
    return "";
}

int LoopScore(const TSolveBoard& board, const std::vector<TLoopCell>& loop)
{
    if (loop.size() > static_cast<std::size_t>(MaxRouteLen))
        return 0;  // a cell twice: no loop
    // If the field's house were in row 6 and the board's in row 3, the shift would be 3, and board
    // row 1 would become row 4.
    const int rowShift = HouseRow - board.HouseRow(), colShift = HouseCol - board.HouseCol();
    const TBoardOnField onField = OnField(board);
    // The route goes straight to the rules, past the reader.
    Trace = {};
    RouteLen = 0;
    // Entries start at index 1, as RouteLen is raised before each write. The length test above
    // also bounds how far this writes.
    for (const TLoopCell& cell : loop)
        Route[++RouteLen] = {cell.Row + rowShift, cell.Col + colShift, 0, StraightMark};
    CheckRoute();
    return ScoreRoute();
}

// The shifts are added before naming, so a loop on a smaller board can be written in another
// board's coordinates.
std::string LoopRouteText(const std::vector<TLoopCell>& loop, int rowShift, int colShift)
{
    std::string text;
    for (const TLoopCell& cell : loop) {
        if (!text.empty())
            text += ", ";
        text += CellName(cell.Row + rowShift, cell.Col + colShift);
    }
    return text;
}
