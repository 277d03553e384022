// SPDX-License-Identifier: MIT
#include "solve/loop_improve.h"

namespace {

// Grows a closed loop greedily. Each side between two successive cells is tried as the base of a
// bump one or two cells deep, and the first bump that raises LoopScore is kept. Passes over the
// sides repeat until one changes nothing or time is up. The loop, its map of taken cells and its
// best score change together.
bool Inside(const TSolveBoard& board, int row, int col)
{
    return row >= 1 && row <= board.Rows && col >= 1 && col <= board.Cols;
}

}  // namespace

std::vector<TLoopCell> ImproveLoop(const TSolveBoard& board, std::vector<TLoopCell> loop, const TDeadline& deadline)
{
    int best = LoopScore(board, loop);
    // Out and back is 3 entries; the smallest ring is 4 cells plus the first repeated, so 5.
    if (best == 0 || loop.size() < 5)
        return loop;
    std::vector<char> taken(board.Cells.size(), 0);
    for (const TLoopCell& cell : loop)
        taken[board.Index(cell.Row, cell.Col)] = 1;
    const auto free = [&](int row, int col) { return Inside(board, row, col) && taken[board.Index(row, col)] == 0; };

    // Pushes the side from loop[i] to loop[i + 1] out, if that adds points.
    std::vector<TLoopCell> tried;
    const auto pushOut = [&](std::size_t i) {
        const TLoopCell a = loop[i], b = loop[i + 1];
        const int dr = b.Row - a.Row, dc = b.Col - a.Col;
        for (const int side : {1, -1})
            for (const int depth : {1, 2}) {
                // At right angles to the step: going right (0, 1), side 1 gives (-1, 0), up, and
                // side -1 gives down.
                const int sr = -dc * side, sc = dr * side;
                bool room = true;
                for (int k = 1; k <= depth; ++k)
                    room = room && free(a.Row + k * sr, a.Col + k * sc) && free(b.Row + k * sr, b.Col + k * sc);
                if (!room)
                    continue;
                tried.assign(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                for (int k = 1; k <= depth; ++k)
                    tried.push_back({a.Row + k * sr, a.Col + k * sc});
                for (int k = depth; k >= 1; --k)
                    tried.push_back({b.Row + k * sr, b.Col + k * sc});
                tried.insert(tried.end(), loop.begin() + static_cast<std::ptrdiff_t>(i) + 1, loop.end());
                const int points = LoopScore(board, tried);
                // A tie is refused too, so every accepted push raises best and the passes must
                // end.
                if (points <= best)
                    continue;
                best = points;
                for (int k = 1; k <= depth; ++k) {
                    taken[board.Index(a.Row + k * sr, a.Col + k * sc)] = 1;
                    taken[board.Index(b.Row + k * sr, b.Col + k * sc)] = 1;
                }
                loop.swap(tried);
                return true;
            }
        return false;
    };
    for (bool better = true; better && !deadline.Passed();) {
        better = false;
        // pushOut stands first so that it runs even when better is already true. The size is read
        // afresh because a push lengthens the loop.
        for (std::size_t i = 0; i + 1 < loop.size(); ++i)
            better = pushOut(i) || better;
    }
    return loop;
}
