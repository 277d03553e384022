// SPDX-License-Identifier: MIT
#include "solve/orientation.h"

#include "solve/frontier.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

using namespace frontier;

namespace {

// Turns boards over or on their side, and converts between loops as cell lists and loops as edge
// masks per cell. EdgesUpright undoes UpsideDown for a result in edges, while the onItsSide flag
// of the two loop conversions accounts for Transposed. LoopFromEdges knows nothing of a board
// turned upside down, so such edges must go through EdgesUpright first.
unsigned Opposite(unsigned edge)
{
    return edge == EdgeUp ? EdgeDown : edge == EdgeDown ? EdgeUp : edge == EdgeLeft ? EdgeRight : EdgeLeft;
}

}  // namespace

TSolveBoard UpsideDown(const TSolveBoard& board)
{
    TSolveBoard turned = board;
    for (int row = 1; row <= board.Rows; ++row)
        for (int col = 1; col <= board.Cols; ++col)
            turned.At(board.Rows + 1 - row, col) = board.At(row, col);
    return turned;
}

TSolveBoard Transposed(const TSolveBoard& board)
{
    TSolveBoard turned{board.Cols, board.Rows, std::vector<char>(board.Cells.size())};
    for (int row = 1; row <= board.Rows; ++row)
        for (int col = 1; col <= board.Cols; ++col)
            turned.At(col, row) = board.At(row, col);
    return turned;
}

std::vector<unsigned> EdgesUpright(const std::vector<unsigned>& edges, int rows, int cols)
{
    std::vector<unsigned> upright(edges.size(), 0);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            // Rows count from 0 here: with 3 rows and 3 columns, the cell at row 0, column 1 takes
            // its edges from index 2 * 3 + 1 = 7.
            const unsigned e = edges[static_cast<std::size_t>((rows - 1 - row) * cols + col)];
            // Moving the cell is not enough: what led up now leads down, while left and right stay
            // as they were.
            upright[static_cast<std::size_t>(row * cols + col)] = (e & (EdgeLeft | EdgeRight)) |
                                                                  ((e & EdgeUp) != 0 ? EdgeDown : 0u) |
                                                                  ((e & EdgeDown) != 0 ? EdgeUp : 0u);
        }
    return upright;
}

std::vector<TLoopCell> LoopFromEdges(const TSolveBoard& work, const std::vector<unsigned>& edges, bool onItsSide)
{
    const auto at = [&](int row, int col) { return edges[work.Index(row, col)]; };
    const int cellsOnLoop =
        static_cast<int>(std::count_if(edges.begin(), edges.end(), [](unsigned e) { return e != 0; }));
    std::vector<TLoopCell> loop{{work.HouseRow(), work.HouseCol()}};
    int row = work.HouseRow(), col = work.HouseCol();
    // And-ing with the negated value keeps the lowest set bit, as 0110 gives 0010, so the
    // direction of travel is the same on every run.
    unsigned heading = at(row, col) & (0u - at(row, col));  // leave by the lowest edge
    do {
        row += heading == EdgeUp ? -1 : heading == EdgeDown ? 1 : 0;
        col += heading == EdgeLeft ? -1 : heading == EdgeRight ? 1 : 0;
        loop.push_back({row, col});
        const unsigned cameFrom = Opposite(heading);
        heading = at(row, col) & ~cameFrom;
        // A ring of n cells is listed with n + 1 entries, so a longer walk is circling without
        // meeting the house. The other test wants each edge marked from both its cells; it also
        // stops a house without edges, where the walk never moves.
        if (static_cast<int>(loop.size()) > cellsOnLoop + 1 || (at(row, col) & cameFrom) == 0)
            throw std::logic_error("the solver's loop does not close");
    } while (row != work.HouseRow() || col != work.HouseCol());
    // A second ring apart from the house shows up here: with 4 cells on each, the walk ends at 5
    // entries, not 9.
    if (static_cast<int>(loop.size()) != cellsOnLoop + 1)
        throw std::logic_error("the solver's loop leaves cells out");
    if (onItsSide)
        for (TLoopCell& cell : loop)
            std::swap(cell.Row, cell.Col);
    return loop;
}

std::vector<unsigned> EdgesOfLoop(const TSolveBoard& work, const std::vector<TLoopCell>& loop, bool onItsSide)
{
    std::vector<unsigned> edges(work.Cells.size(), 0);
    if (loop.size() < 5)
        return edges;
    for (std::size_t i = 0; i + 1 < loop.size(); ++i) {
        TLoopCell a = loop[i], b = loop[i + 1];
        if (onItsSide) {
            std::swap(a.Row, a.Col);
            std::swap(b.Row, b.Col);
        }
        const unsigned toB = b.Row < a.Row ? EdgeUp : b.Row > a.Row ? EdgeDown : b.Col < a.Col ? EdgeLeft : EdgeRight;
        // Each step marks both its ends, so a cell gets one edge from the step in and one from the
        // step out. The house gets its second from the last step, which is why the list must
        // repeat it at the end.
        edges[work.Index(a.Row, a.Col)] |= toB;
        edges[work.Index(b.Row, b.Col)] |= Opposite(toB);
    }
    return edges;
}
