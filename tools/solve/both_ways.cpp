// SPDX-License-Identifier: MIT
#include "solve/both_ways.h"

#include "solve/tuning.h"

#include <algorithm>
#include <array>
#include <bit>

namespace frontier {

namespace {

// The entries a new bound table may have: its own budget, or what is left of
// the memory budget when that is less.
TTableBudget TableRoom(std::size_t memoryBudget, std::size_t held, TTableBudget tableBudget)
{
    const std::size_t left = memoryBudget > held ? memoryBudget - held : 0;
    return {std::min(tableBudget.Whole, left), std::min(tableBudget.Cut, left)};
}

// Whether the paths of two halves, which end in the same plugs, make one loop.
bool OneLoop(TKey one, TKey other)
{
    const std::array<int, MaxSolveSide + 1> there = Partners(one), back = Partners(other);
    const std::uint32_t present = PlugsOf(one).Present;
    if (present == 0)
        return false;  // no path crosses the middle: no loop either
    const int first = std::countr_zero(present);
    int pos = first, plugs = 0;
    do {
        pos = back[static_cast<std::size_t>(there[static_cast<std::size_t>(pos)])];
        plugs += 2;
    } while (pos != first);
    return plugs == std::popcount(present);
}

// The states of a half that has reached the middle, by their plugs, the best first.
class TGroups {
public:
    // Sorted by counting: plugs are a bit per position, so there are few enough groups to count.
    explicit TGroups(const TFrontierSearch& search) : search_(&search), start_(Groups + 1, 0)
    {
        const std::vector<TKey>& keys = search.Keys();
        for (const TKey key : keys)
            ++start_[PlugsOf(key).Present + 1];
        for (std::size_t group = 0; group < Groups; ++group)
            start_[group + 1] += start_[group];
        std::vector<std::uint32_t> placed(start_.begin(), start_.end() - 1);
        order_.resize(keys.size());
        for (std::uint32_t i = 0; i < keys.size(); ++i)
            order_[placed[PlugsOf(keys[i]).Present]++] = i;
        for (std::size_t group = 0; group < Groups; ++group)
            std::sort(order_.begin() + start_[group], order_.begin() + start_[group + 1],
                [&](std::uint32_t a, std::uint32_t b) { return Value(a) > Value(b); });
        entries_.resize(keys.size());
        for (std::size_t i = 0; i < order_.size(); ++i)
            entries_[i] = {order_[i], PlugsOf(keys[order_[i]]).Flags, Value(order_[i])};
    }

    bool Of(const TFrontierSearch& search) const { return &search == search_; }
    int Value(std::uint32_t state) const { return search_->Values()[state]; }

    // The most points of a state that agrees with these plugs from the other half, or -1 for none.
    int Best(TPlugs plugs, std::uint32_t bothRed) const
    {
        for (std::uint32_t i = start_[plugs.Present]; i < start_[plugs.Present + 1]; ++i)
            if ((plugs.Flags & entries_[i].Flags & ~bothRed) == 0)
                return entries_[i].Value;
        return -1;
    }

    // The best state that agrees with `key` of the other half, has more
    // than `floor` points with it and closes one loop with it, or -1.
    int BestMatch(TKey key, int value, int floor, std::uint32_t bothRed) const
    {
        const TPlugs plugs = PlugsOf(key);
        for (std::uint32_t i = start_[plugs.Present]; i < start_[plugs.Present + 1]; ++i) {
            const TEntry& entry = entries_[i];
            if (value + entry.Value <= floor)
                break;
            if ((plugs.Flags & entry.Flags & ~bothRed) == 0 && OneLoop(key, search_->Keys()[entry.State]))
                return static_cast<int>(entry.State);
        }
        return -1;
    }

private:
    static constexpr std::size_t Groups = std::size_t{1} << (MaxSolveSide + 1);

    struct TEntry {
        std::uint32_t State;
        std::uint32_t Flags;
        int Value;
    };

    const TFrontierSearch* search_;
    std::vector<std::uint32_t> start_;  // per group of plugs, where its states begin in order_
    std::vector<std::uint32_t> order_;  // the states, by group, the best first
    std::vector<TEntry> entries_;       // the same, with what the matching reads
};

}  // namespace

TBothWays::TBothWays(const TSolveBoard& board, const TModel& model, const TFutureBound& aboveBound,
    const TDeadline& deadline, std::size_t memoryBudget, TTableBudget boundBudget)
    : model_(model), aboveRows_(board.HouseRow() - 1), aboveCells_(aboveRows_ * model.Cols),
      belowCells_((model.Rows - aboveRows_) * model.Cols), upsideDown_(UpsideDown(board)), belowModel_(upsideDown_),
      aboveBound_(aboveBound), deadline_(deadline),
      belowBound_(belowModel_, TableRoom(memoryBudget, aboveBound.Bytes(), boundBudget), deadline),
      memoryBudget_(memoryBudget), boundBudget_(boundBudget), above_(model, aboveBound, deadline, memoryBudget),
      below_(belowModel_, belowBound_, deadline, memoryBudget)
{
    for (int col = 0; col < model.Cols; ++col)
        if (model.Find(aboveRows_ - 1, col)->Red && model.Find(aboveRows_, col)->Red)
            bothRed_ |= 1u << (col + 1);
}

TExactPass TBothWays::UpsideDownPass(int floor, std::size_t width)
{
    TExactPass pass;
    below_.UseBound(belowBound_);
    const std::size_t held = Held(above_, std::nullopt);
    below_.SetMemoryBudget(memoryBudget_ > held ? memoryBudget_ - held : 0);
    pass.Stop = below_.Run(floor, width);
    pass.Found = below_.Found();
    pass.Score = below_.BestScore();
    if (pass.Found)
        pass.Edges = FromBelow(below_.BestEdges());
    return pass;
}

TExactPass TBothWays::Run(int floor)
{
    TExactPass pass;
    pass.Score = floor;
    above_.UseBound(aboveBound_);
    below_.UseBound(belowBound_);
    above_.Begin(floor, 0, aboveCells_);
    below_.Begin(floor, 0, belowCells_);
    std::optional<TFutureBound> closer;  // for the half still going once the other is through
    std::optional<TGroups> through;      // that other half's states
    while (!above_.Finished() || !below_.Finished()) {
        const bool goAbove = GoAbove();
        TFrontierSearch& next = goAbove ? above_ : below_;
        const TFrontierSearch& other = goAbove ? below_ : above_;
        const std::size_t held = Held(other, closer);
        next.SetMemoryBudget(memoryBudget_ > held ? memoryBudget_ - held : 0);
        if ((pass.Stop = next.Step()) != TSolveStop::None)
            return pass;
        peakBytes_ = std::max(peakBytes_, next.Bytes() + other.Bytes() + Bounds(closer));
        if (!next.Finished() || other.Finished())
            continue;
        through.emplace(next);
        next.LetGoOfTable();  // it has no more cells to decide: the room goes to the other half
        // Only the cells the other half has still to decide need it.
        closer.emplace(
            goAbove ? belowModel_ : model_, goAbove ? belowCells_ : aboveCells_,
            [&](TPlugs plugs) { return through->Best(plugs, bothRed_); },
            TableRoom(memoryBudget_, next.Bytes() + other.Bytes() + Bounds(closer), boundBudget_), deadline_,
            other.Done());
        if (!closer->Done()) {
            pass.Stop = TSolveStop::TimeLimit;
            return pass;
        }
        (goAbove ? below_ : above_).UseBound(*closer);
    }
    pass.States = above_.States() + below_.States();
    pass.Widest = std::max(above_.Widest(), below_.Widest());
    if (below_.Found()) {
        // A loop through the house that stays in the lower half.
        pass.Found = true;
        pass.Score = below_.BestScore();
        pass.Edges = FromBelow(below_.BestEdges());
    }

    // Each state of the half that went on with the best state of the
    // first half through that agrees with it and closes one loop.
    if (!through)
        return pass;  // a half with no cells at all; a half that ran out of states is through, empty
    const bool aboveThrough = through->Of(above_);
    const TFrontierSearch& going = aboveThrough ? below_ : above_;
    std::uint32_t bestGoing = 0, bestThrough = 0;
    bool met = false;
    for (std::uint32_t i = 0; i < going.Keys().size(); ++i) {
        const TKey key = going.Keys()[i];
        const int value = going.Values()[i];
        const int found = through->BestMatch(key, value, pass.Score, bothRed_);
        if (found >= 0) {
            pass.Score = value + through->Value(static_cast<std::uint32_t>(found));
            bestGoing = i;
            bestThrough = static_cast<std::uint32_t>(found);
            met = true;
        }
    }
    if (met) {
        pass.Found = true;
        const std::uint32_t aboveState = aboveThrough ? bestThrough : bestGoing;
        const std::uint32_t belowState = aboveThrough ? bestGoing : bestThrough;
        pass.Edges = above_.EdgesTo(aboveCells_, aboveState);
        const std::vector<unsigned> lower = FromBelow(below_.EdgesTo(belowCells_, belowState));
        for (std::size_t t = 0; t < pass.Edges.size(); ++t)
            pass.Edges[t] |= lower[t];
    }
    return pass;
}

// Which half goes on: the one with fewer states so far, unless both are
// past RaceStates; then the one further on, within RaceShare (see tuning.h).
bool TBothWays::GoAbove() const
{
    if (above_.Finished() || below_.Finished())
        return below_.Finished();
    const bool aboveFewer = above_.States() <= below_.States();
    if (std::min(above_.States(), below_.States()) < tuning::RaceStates)
        return aboveFewer;
    const bool aboveFurther = above_.Done() * belowCells_ >= below_.Done() * aboveCells_;
    const TFrontierSearch& further = aboveFurther ? above_ : below_;
    const TFrontierSearch& behind = aboveFurther ? below_ : above_;
    return further.States() <= tuning::RaceShare * behind.States() ? aboveFurther : aboveFewer;
}

// What the passes hold besides the search `next`: the other search, and the bounds.
std::size_t TBothWays::Held(const TFrontierSearch& other, const std::optional<TFutureBound>& closer) const
{
    return other.Bytes() + Bounds(closer);
}

std::size_t TBothWays::Bounds(const std::optional<TFutureBound>& closer) const
{
    return aboveBound_.Bytes() + belowBound_.Bytes() + (closer ? closer->Bytes() : 0);
}

}  // namespace frontier
