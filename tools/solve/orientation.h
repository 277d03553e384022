// SPDX-License-Identifier: MIT
// Boards and the edges of loops turned around. The rules look the same along
// rows and columns and from either end, so the search may work on a board
// turned on its side or upside down and turn its loop back afterwards.
//
// Edges are those of frontier.h: for every cell, row by row, the sides
// (EdgeUp, EdgeLeft, EdgeRight, EdgeDown) through which the loop leaves it.
#pragma once

#include "solve/solve_board.h"

#include <vector>

// The board with its rows in the opposite order.
TSolveBoard UpsideDown(const TSolveBoard& board);

// The board with rows and columns swapped: on its side.
TSolveBoard Transposed(const TSolveBoard& board);

// Edges found on a board of `rows` x `cols` turned upside down, put back the right way up.
std::vector<unsigned> EdgesUpright(const std::vector<unsigned>& edges, int rows, int cols);

// The loop the edges make on `work`, from the house round to the house
// again; when `work` is the given board on its side, it is turned back to
// lie on the given board. Throws std::logic_error for edges that make no
// single loop through the house.
std::vector<TLoopCell> LoopFromEdges(const TSolveBoard& work, const std::vector<unsigned>& edges, bool onItsSide);

// The edges of every cell on the loop, on `work`: the given board, or that
// board on its side. The step out and back makes no cycle of edges and
// holds no cell.
std::vector<unsigned> EdgesOfLoop(const TSolveBoard& work, const std::vector<TLoopCell>& loop, bool onItsSide);
