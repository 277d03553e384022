// SPDX-License-Identifier: MIT
// The exact search from both ends, meeting between two rows.
//
// The search from the top alone keeps about as many states after each of the
// lower rows as after the middle ones: its bound lets the rows below close up
// in any number of separate small loops, which on a board crowded with flowers
// is worth many points that no single loop can have, and so it cuts few
// states until the last rows. Where a board's rows let small loops gather
// differs from board to board, and so does which half is cheap to search.
//
// So two searches go at once, one from the top row down to the middle and one
// from the bottom row up (the same search on the board upside down), a cell
// at a time, mostly the one that has kept fewer states so far (GoAbove).
// Each starts with the bound of the rules. The first to reach the middle shows, for every
// way its half can meet the middle, what the best paths there are worth, with
// no loops of their own; the other goes on with a bound computed again for its
// own half only, ending at the middle with those values instead of the rules,
// which is far closer. At the end each state of one half is matched with the
// best state of the other that completes it into one loop.
//
// Taking turns costs at most about twice what the cheaper half costs before
// the other goes on with the closer bound. Letting the half further on go on
// alone early, with no limit on its share, makes boards whose halves differ
// much dearer; hence the limits in GoAbove.
//
// The two halves agree on a plug when its two flags do not both make a
// demand of the other side: the flag from above says "the cell above went
// straight" (into a red flower below) or "the cell below must turn" (out of
// a red flower whose cell before it went straight), and the flag from below
// the same the other way round, so both set means a straight cell was told
// to turn. Only between two red flowers are both always set; there each half
// has already made its own red flower's other neighbour turn.
#pragma once

#include "solve/deadline.h"
#include "solve/frontier.h"
#include "solve/frontier_search.h"
#include "solve/future_bound.h"
#include "solve/orientation.h"
#include "solve/solve_board.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace frontier {

class TBothWays {
public:
    // `aboveBound` is the bound of the rules for `model`, the model of
    // `board`; all three must outlive this.
    TBothWays(const TSolveBoard& board, const TModel& model, const TFutureBound& aboveBound, const TDeadline& deadline,
        std::size_t memoryBudget, TTableBudget boundBudget);

    // Whether the bound of the board upside down was done before the deadline.
    bool Ready() const { return belowBound_.Done(); }

    // An inexact pass over the whole board upside down, keeping `width`
    // states per cell: it sees the loops that a pass from the top ranks low.
    TExactPass UpsideDownPass(int floor, std::size_t width);

    // Finds the best loop scoring more than `floor`, or shows there is none.
    TExactPass Run(int floor);

    // The most the passes have held at once.
    std::size_t Bytes() const { return peakBytes_; }

private:
    bool GoAbove() const;
    std::size_t Held(const TFrontierSearch& other, const std::optional<TFutureBound>& closer) const;
    std::size_t Bounds(const std::optional<TFutureBound>& closer) const;
    std::vector<unsigned> FromBelow(const std::vector<unsigned>& edges) const
    {
        return EdgesUpright(edges, model_.Rows, model_.Cols);
    }

    const TModel& model_;
    int aboveRows_, aboveCells_, belowCells_;
    TSolveBoard upsideDown_;
    TModel belowModel_;
    const TFutureBound& aboveBound_;
    TDeadline deadline_;
    TFutureBound belowBound_;
    std::size_t memoryBudget_;
    TTableBudget boundBudget_;
    TFrontierSearch above_, below_;
    std::uint32_t bothRed_ = 0;
    std::size_t peakBytes_ = 0;
};

}  // namespace frontier
