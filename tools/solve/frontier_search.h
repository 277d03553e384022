// SPDX-License-Identifier: MIT
// The exact search: a dynamic programme over the frontier (see frontier.h).
//
// Its state is the frontier's plugs as a packed key, the ends of each path
// paired as brackets, plus the points gathered so far; for each key only the
// best points are kept. A cell whose two plugs are the two ends of one path
// closes the loop, which counts only once the house (forced onto the loop)
// is behind the frontier and no other plug is left. The loop is rebuilt from
// back-pointers kept for every state.
//
// The same search, keeping only the states of most promise, is the quick,
// inexact pass that finds a good loop to start from.
#pragma once

#include "solve/deadline.h"
#include "solve/frontier.h"
#include "solve/future_bound.h"
#include "solve/solver.h"
#include "solve/state_table.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace frontier {

// What an exact pass found above its floor, or why it stopped.
struct TExactPass {
    TSolveStop Stop = TSolveStop::None;
    bool TooMany = false;  // the search from the top alone passed its share of states
    bool Found = false;
    int Score = 0;
    std::vector<unsigned> Edges;  // of the loop found, on the board searched
    std::size_t States = 0, Widest = 0;
};

// One search object runs all passes, so that its memory is taken once.
class TFrontierSearch {
public:
    TFrontierSearch(const TModel& model, const TFutureBound& bound, const TDeadline& deadline, std::size_t memoryBudget)
        : model_(model), bound_(&bound), deadline_(deadline), memoryBudget_(memoryBudget), history_(model.Count())
    {
    }

    // Looks for loops scoring more than `floor`, keeping at most `beamWidth`
    // states per cell, those with the most promise, when that is not 0.
    // Says why it stopped before the end, if it did. With `cells` it stops
    // after that many cells, leaving their states in Keys() and Values().
    TSolveStop Run(int floor, std::size_t beamWidth, int cells = -1);

    // An exact pass over the whole board: Run with every state kept.
    TExactPass RunExact(int floor);

    // The same a cell at a time: Begin, then Step until Finished.
    void Begin(int floor, std::size_t beamWidth, int cells = -1);
    TSolveStop Step();
    bool Finished() const { return next_ == cells_ || keys_.empty(); }
    int Done() const { return next_; }  // cells decided in this pass

    // A pass that keeps more states than this stops as if out of memory, and OverStates() says why.
    void LimitStates(std::size_t states) { stateLimit_ = states; }
    bool OverStates() const { return overStates_; }

    // The bound for the passes to come, which must outlive them.
    void UseBound(const TFutureBound& bound) { bound_ = &bound; }
    void SetMemoryBudget(std::size_t bytes) { memoryBudget_ = bytes; }
    void SetDeadline(const TDeadline& deadline) { deadline_ = deadline; }

    bool Found() const { return found_; }
    const std::vector<TKey>& Keys() const { return keys_; }
    const std::vector<std::int32_t>& Values() const { return values_; }
    int BestScore() const { return best_; }
    std::size_t States() const { return states_; }
    std::size_t Widest() const { return widest_; }

    // What the passes have held at most: the tables as they are now, and the
    // widest back-pointers of every cell.
    std::size_t Bytes() const;

    // Lets go of the table the cells' states are gathered in, until the next
    // pass; what the pass found and its states after the last cell stay.
    void LetGoOfTable()
    {
        table_ = TStateTable();
        kept_ = {};
    }

    // The edges of every cell on the best loop found, 0 for the others.
    std::vector<unsigned> BestEdges() const;

    // The edges the cells before `cell` took on the way to this state of
    // the frontier before it, 0 for the others.
    std::vector<unsigned> EdgesTo(int cell, std::uint32_t state) const;

private:
    // A state after the cell: its key, where it came from and its points.
    struct TMove {
        TKey Key;
        std::uint32_t Back;
        int Value;
    };

    TSolveStop ExpandCell(int t);
    // Whether the states of the cell so far, once kept, would outgrow the memory budget.
    bool OverBudget() const { return Bytes() + table_.Count() * sizeof(TStateTable::TEntry) > memoryBudget_; }
    void Keep(int t, const TMove& m);
    bool Dominated(const TStateTable::TEntry& entry) const;
    void PrefetchDominators(TKey key) const;

    const TModel& model_;
    const TFutureBound* bound_;
    TDeadline deadline_;
    std::size_t memoryBudget_;

    std::vector<TKey> keys_;
    std::vector<std::int32_t> values_;
    TStateTable table_;
    std::vector<TStateTable::TEntry> kept_;
    std::vector<TMove> moves_;
    THistory history_;

    int best_ = 0;
    bool found_ = false;
    int bestCell_ = 0;
    std::uint32_t bestState_ = 0;
    std::size_t states_ = 0, widest_ = 0;
    std::size_t beamWidth_ = 0;
    std::size_t stateLimit_ = ~std::size_t{0};
    bool overStates_ = false;
    int cells_ = 0, next_ = 0;  // the cells this pass decides, and the next one
};

}  // namespace frontier
