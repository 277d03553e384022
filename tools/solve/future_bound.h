// SPDX-License-Identifier: MIT
// A limit on what the cells still to come can add to a frontier, tight enough
// to steer and prune the exact search.
#pragma once

#include "solve/deadline.h"
#include "solve/frontier.h"
#include "solve/large_block.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace frontier {

// The entries a bound table may have: a table that needs at most Whole keeps
// every flag; a larger one forgets flags until it needs at most Cut.
struct TTableBudget {
    std::size_t Whole = 0;
    std::size_t Cut = 0;
};

// The most points the cells from one on can add to a frontier when the paths
// it holds may close up in any number of separate loops. That forgets which
// plug belongs to which and nothing else: every cell keeps its shape rules,
// and the plugs keep their flower flags, which is what makes the figure tight
// (without them a loop could pass red flowers in any straight run).
// It is computed backwards from the last cell for every frontier, as a table
// per cell indexed by the plugs present and their flags, holding the points
// of the cells to come that are lost: one byte each, a loss of 255 or more
// (or no way at all) held as 255, which only lifts the limit. Should the
// tables outgrow their budget, the flags furthest from being used are
// forgotten: a clear flag only ever opens ways, so the figure stays a limit.
class TFutureBound {
public:
    // The most points the cells from `cells` on add to a frontier there,
    // or -1 when no way on is open to it.
    using TEnd = std::function<int(TPlugs)>;

    // Stops early, leaving Done() false, once the deadline has passed.
    TFutureBound(const TModel& model, TTableBudget budget, const TDeadline& deadline);
    // The same for the cells before `cells` only, with what the cells from
    // there on can add given by `end` instead of by the rules: At() serves
    // frontiers before cells `first` to `cells`. The first `cells` cells
    // must be whole rows.
    TFutureBound(
        const TModel& model, int cells, const TEnd& end, TTableBudget budget, const TDeadline& deadline, int first = 0);

    bool Done() const { return done_; }

    // How many entries the tables would need with every flag kept: a measure of
    // how much the red rule has to carry from one row to the next.
    static double FullSize(const TModel& model);

    // For the frontier `key` before cell t.
    int At(int t, TKey key) const
    {
        const TLayer& layer = layers_[static_cast<std::size_t>(t)];
        std::uint32_t index = 0;
        for (std::size_t pair = 0; pair < pairs_; ++pair, key >>= 2 * PlugBits)
            index += layer.PairShare[pair][key & TwoPlugsMask];
        return rest_[static_cast<std::size_t>(t)] - layer.Loss[index];
    }

    std::size_t Bytes() const { return bytes_; }

private:
    static constexpr std::uint8_t NoWay = 255;

    // What a position's plug can say with its flag.
    enum class TFlagUse : std::uint8_t { None, Always, Free };

    // A frontier's index is a number with one digit per position: 0 for no
    // plug, 1 for a plug, 2 for a plug whose flag is set where the flag can be
    // either. A position that never holds a plug has the one digit 0. Since
    // the plugs always come in pairs, one position without a free flag is
    // left out of the number: the others tell whether it holds a plug.
    struct TLayer {
        std::array<int, MaxSolveSide + 1> Base{};
        std::array<TFlagUse, MaxSolveSide + 1> Use{};
        std::array<std::uint32_t, MaxSolveSide + 1> Weight{};  // 0 for the position left out
        std::array<std::array<std::uint32_t, PlugMask + 1>, MaxSolveSide + 1>
            Share{};  // per position and plug: weight times digit
        std::array<std::array<std::uint32_t, TwoPlugsMask + 1>, MaxSolveSide / 2 + 1>
            PairShare{};   // the same for two positions at once
        int Implied = -1;  // the position left out, if any
        std::size_t Size = 0;
        std::uint8_t* Loss = nullptr;
    };

    // The layers described, no tables yet.
    TFutureBound(const TModel& model, int cells);
    void Build(const TModel& model, TTableBudget budget, const TDeadline& deadline, const TEnd* end);
    void FillEnd(const TEnd& end);
    void DescribeLayer(const TModel& model, int t);
    // The tables' entries when each keeps at most this many free flags.
    std::size_t LayerSize(const TLayer& layer, std::size_t freeFlags) const;
    void ShapeLayer(TLayer& layer, int t, std::size_t freeFlags);
    // The table before cell t from the one after it.
    void ComputeLayer(const TModel& model, int t);

    // What the cell can do for one pair of digits on its left and top sides.
    struct TCombo {
        std::uint32_t Here = 0;  // into this index, on top of the other positions (the implied one has no weight)
        int Moves = 0;
        int Lost[2] = {0, 0};            // the cell's points when it stays off the loop
        std::uint32_t Next[2] = {0, 0};  // into the next index, on top of the other positions
    };
    // The pairs, grouped by whether they hold an odd number of plugs.
    using TCombos = std::array<std::vector<TCombo>, 2>;
    // A position other than the cell's two: its digits' share of this index and of the next.
    struct TOther {
        int Base;
        std::uint32_t Weight;
        std::uint32_t Next[3];
    };
    static std::uint32_t Share(const TLayer& layer, std::size_t pos, bool flag);
    TCombos CellCombos(const TModel& model, int t) const;
    void FillLayer(int t, const TCombos& combos);

    int cells_;  // the tables serve the frontiers before cells first_ to cells_
    int first_ = 0;
    int positions_;
    std::size_t pairs_;  // of positions, the last perhaps alone
    int cols_;
    std::vector<TLayer> layers_;
    std::vector<int> rest_;  // the points of the cells from each one on
    TLargeBlock storage_;    // every table, one after another
    std::size_t bytes_ = 0;
    bool done_ = false;
};

}  // namespace frontier
