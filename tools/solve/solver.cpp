// SPDX-License-Identifier: MIT
#include "solver.h"

#include "evaluation.h"
#include "frontier.h"
#include "future_bound.h"
#include "loop_improve.h"
#include "state_table.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>

// The exact search: a dynamic programme over the frontier (see frontier.h).
// Its state is the frontier's plugs as a packed key, the ends of each path
// paired as brackets, plus the points gathered so far; for each key only the
// best points are kept. A cell whose two plugs are the two ends of one path
// closes the loop, which counts only once the house (forced onto the loop)
// is behind the frontier and no other plug is left. The loop is rebuilt from
// back-pointers kept for every state.
//
// A quick, inexact pass keeps only the thousand or so states per cell whose
// points plus the future bound (future_bound.h) promise most, and finds a
// good loop; it runs from the top and again from the bottom. Exact passes
// then keep every state whose promise beats a floor, searching from both
// ends at once and meeting in the middle (TBothWays): either one of them
// finds the best loop above its floor, or the last, whose floor is the best
// loop known, shows that loop to be the best. When the quick pass reaches
// the bound itself, no exact pass is needed at all.

namespace {

using namespace frontier;
using Clock = std::chrono::steady_clock;

TKey WithBracket(TKey key, int pos, unsigned bracket)
{
    return (key & ~PlugKey(BracketMask, pos)) | PlugKey(bracket, pos);
}

int PartnerRight(TKey key, int pos)
{
    for (int depth = 1;;) {
        const unsigned bracket = PlugAt(key, ++pos) & BracketMask;
        depth += bracket == Opens ? 1 : bracket == Closes ? -1 : 0;
        if (depth == 0)
            return pos;
    }
}

int PartnerLeft(TKey key, int pos)
{
    for (int depth = 1;;) {
        const unsigned bracket = PlugAt(key, --pos) & BracketMask;
        depth += bracket == Closes ? 1 : bracket == Opens ? -1 : 0;
        if (depth == 0)
            return pos;
    }
}

// What the solve of the inner board for a first loop may hold, on top of
// the bound and the quick pass of the whole board.
constexpr std::size_t SeedMemoryBudget = std::size_t{24} << 20;
constexpr std::size_t SeedBoundBudget = std::size_t{8} << 20;

// Seconds; a time limit this long or longer is none (a year is far beyond any search).
constexpr double LongestTimeLimit = 365.0 * 24 * 60 * 60;

// States whose moves are worked out before they go into the table, and how
// many moves ahead the table's buckets are fetched.
constexpr std::uint32_t ExpandBatch = 256;
constexpr std::size_t PrefetchAhead = 8;

// The first loop from the inner board: from this side on, at most this many
// seconds for it, and at most this share of the time there is.
constexpr int MinSeededSide = 7;
constexpr double SeedSeconds = 0.2;
constexpr double SeedShare = 0.25;

// The first round under a time limit: its bound table's bytes, its share of
// the time and at most this many seconds (its exact passes, with the weak
// bound, would take far longer than the full round's).
constexpr std::size_t QuickBoundBudget = std::size_t{1} << 20;
constexpr double QuickShare = 0.5;
constexpr double QuickSeconds = 0.1;
// A limit this short is the first round's alone: the full round's bound
// table could not be ready in what would be left, let alone used.
constexpr double QuickOnly = 0.25;

// Rows (or columns) in the bands the loop is made better in: narrow bands
// first, each quick and soon done, then wider ones, which see further. The
// wider ones only pay when the search may be stopped: otherwise the exact
// passes find the better loop for less than the wide bands cost (on the
// red lattice, 0.64 s in all instead of 0.78 s).
constexpr int BandSides[] = {2, 3};
constexpr int UnlimitedBandSides = 1;  // of the sides above, without a time limit

// How close to the bound the quick loop must come for the search to stop
// making it better before the exact passes.
constexpr int BeamGoodEnough = 2;
// How many times wider the first passes run again when they find no loop at all.
constexpr std::size_t RetryWidth = 4;

// How close to the bound the loop known must be for a first exact pass to
// look for loops at the bound alone.
constexpr int LookBelowBound = 4;

// The flag bit of every position.
constexpr TKey AllFlags = [] {
    TKey flags = 0;
    for (int pos = 0; pos <= MaxSolveSide; ++pos)
        flags |= PlugKey(Flag, pos);
    return flags;
}();

// The low bracket bit of every position.
constexpr TKey LowBracketBits = [] {
    TKey bits = 0;
    for (int pos = 0; pos <= MaxSolveSide; ++pos)
        bits |= PlugKey(1, pos);
    return bits;
}();

// What an inexact pass ranks states by: points and bound, less a little for
// every open path end. The bound cannot tell whether the paths on a frontier
// can still be joined into one loop, so a frontier with many open paths looks
// as promising as one with few, and fills the pass, but seldom closes: on a
// lattice of red flowers a pass ranked by the bound alone finds no loop at
// all, and with two points off per plug it finds the best one.
constexpr int PlugPenalty = 2;

int Promise(const TStateTable::TEntry& entry)
{
    const int plugs = std::popcount((entry.Key | entry.Key >> 1) & LowBracketBits);
    return entry.Value + entry.Future - PlugPenalty * plugs;
}

// A cell whose shape a restricted pass leaves free.
constexpr unsigned AnyEdges = ~0u;

// One search object runs all passes, so that its memory is taken once.
class TFrontierSearch {
    // A state after the cell: its key, where it came from and its points.
    struct TMove {
        TKey Key;
        std::uint32_t Back;
        int Value;
    };

public:
    TFrontierSearch(const TModel& model, const TFutureBound& bound, std::optional<Clock::time_point> deadline,
        std::size_t memoryBudget)
        : model_(model), bound_(&bound), deadline_(deadline), memoryBudget_(memoryBudget), history_(model.Count())
    {
    }

    // Looks for loops scoring more than `floor`, keeping at most `beamWidth`
    // states per cell, those with the most promise, when that is not 0.
    // Says why it stopped before the end, if it did. With `cells` it stops
    // after that many cells, leaving their states in Keys() and Values().
    TSolveStop Run(int floor, std::size_t beamWidth, int cells = -1)
    {
        Begin(floor, beamWidth, cells);
        while (!Finished())
            if (const TSolveStop stop = Step(); stop != TSolveStop::None)
                return stop;
        return TSolveStop::None;
    }

    // The same a cell at a time: Begin, then Step until Finished.
    void Begin(int floor, std::size_t beamWidth, int cells = -1)
    {
        best_ = floor;
        found_ = false;
        states_ = widest_ = 0;
        keys_.assign(1, 0);
        values_.assign(1, 0);
        beamWidth_ = beamWidth;
        cells_ = cells < 0 ? model_.Count() : cells;
        next_ = 0;
        overStates_ = false;
    }

    bool Finished() const { return next_ == cells_ || keys_.empty(); }
    // A pass that keeps more states than this stops as if out of memory, and OverStates() says why.
    void LimitStates(std::size_t states) { stateLimit_ = states; }
    bool OverStates() const { return overStates_; }
    int Done() const { return next_; }  // cells decided in this pass

    TSolveStop Step()
    {
        const int t = next_++;
        table_.Clear();
        if (!ExpandCell(t))
            return TSolveStop::TimeLimit;
        kept_.clear();
        table_.ForEach([&](const TStateTable::TEntry& entry) {
            if (entry.Value + entry.Future > best_)
                kept_.push_back(entry);
        });
        // The table is full now, so every state can be held against the others.
        std::size_t undominated = 0;
        for (std::size_t i = 0; i < kept_.size(); ++i) {
            if (i + PrefetchAhead < kept_.size())
                PrefetchDominators(kept_[i + PrefetchAhead].Key);
            if (!Dominated(kept_[i]))
                kept_[undominated++] = kept_[i];
        }
        kept_.resize(undominated);
        if (beamWidth_ != 0 && kept_.size() > beamWidth_) {
            std::nth_element(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(beamWidth_), kept_.end(),
                [](const TStateTable::TEntry& a, const TStateTable::TEntry& b) { return Promise(a) > Promise(b); });
            kept_.resize(beamWidth_);
        }
        keys_.resize(kept_.size());
        values_.resize(kept_.size());
        std::uint32_t* backs = history_.Layer(t, kept_.size());
        for (std::size_t i = 0; i < kept_.size(); ++i) {
            keys_[i] = kept_[i].Key;
            values_[i] = kept_[i].Value;
            backs[i] = kept_[i].Back;
        }
        states_ += kept_.size();
        widest_ = std::max(widest_, kept_.size());
        overStates_ = states_ > stateLimit_;
        return Bytes() > memoryBudget_ || overStates_ ? TSolveStop::MemoryLimit : TSolveStop::None;
    }

    // The bound for the passes to come, which must outlive them.
    void UseBound(const TFutureBound& bound) { bound_ = &bound; }
    void SetMemoryBudget(std::size_t bytes) { memoryBudget_ = bytes; }

    // Cells whose edges are given (AnyEdges where they are free) for the
    // passes to come, or nullptr for none. The vector must outlive them.
    void Restrict(const std::vector<unsigned>* forced) { forced_ = forced; }

    bool Found() const { return found_; }
    const std::vector<TKey>& Keys() const { return keys_; }
    const std::vector<std::int32_t>& Values() const { return values_; }
    int BestScore() const { return best_; }
    std::size_t States() const { return states_; }
    std::size_t Widest() const { return widest_; }

    // What the passes have held at most: the tables as they are now, and the
    // widest back-pointers of every cell.
    std::size_t Bytes() const
    {
        const std::size_t bytes = table_.Bytes() + kept_.capacity() * sizeof(TStateTable::TEntry) +
                                  keys_.capacity() * sizeof(TKey) + values_.capacity() * sizeof(std::int32_t);
        return bytes + history_.Bytes();
    }

    // The edges of every cell on the best loop found, 0 for the others.
    std::vector<unsigned> BestEdges() const
    {
        std::vector<unsigned> edges = EdgesTo(bestCell_, bestState_);
        edges[static_cast<std::size_t>(bestCell_)] = EdgeUp | EdgeLeft;
        return edges;
    }

    // The edges the cells before `cell` took on the way to this state of
    // the frontier before it, 0 for the others.
    std::vector<unsigned> EdgesTo(int cell, std::uint32_t state) const
    {
        std::vector<unsigned> edges(static_cast<std::size_t>(model_.Count()), 0);
        for (int t = cell; t-- > 0;) {
            const std::uint32_t back = history_.At(t)[state];
            edges[static_cast<std::size_t>(t)] = BackEdges(back);
            state = BackState(back);
        }
        return edges;
    }

private:
    // The cell's moves are worked out for a batch of states first, so that
    // the table's buckets for them can be fetched a few moves ahead: the
    // search spends most of its time waiting for those buckets.
    bool ExpandCell(int t)
    {
        const TCell& cell = model_[t];
        const std::vector<unsigned>* forced = forced_;
        const int col = t % model_.Cols;
        const bool rowEnd = col == model_.Cols - 1;
        const TKey hereMask = PlugKey(TwoPlugsMask, col);

        std::uint32_t state = 0;
        const auto move = [&](TKey key, int value, unsigned edges) {
            if (rowEnd)
                key <<= PlugBits;  // the next row's first left side comes in at position 0
            moves_.push_back({key, PackBack(state, edges), value});
        };

        while (state < keys_.size()) {
            if (TimeIsUp())
                return false;
            moves_.clear();
            const std::uint32_t end =
                std::min<std::uint32_t>(state + ExpandBatch, static_cast<std::uint32_t>(keys_.size()));
            for (; state < end; ++state) {
                const TKey key = keys_[state];
                const int value = values_[state];
                const unsigned left = PlugAt(key, col);
                const unsigned up = PlugAt(key, col + 1);
                const TKey others = key & ~hereMask;
                const unsigned in = (left != NoPlug ? EdgeLeft : 0u) | (up != NoPlug ? EdgeUp : 0u);
                ForEachShape(cell, in, ((left | up) & Flag) != 0, [&](unsigned edges, bool flagOut) {
                    if (forced != nullptr && (*forced)[static_cast<std::size_t>(t)] != AnyEdges &&
                        (*forced)[static_cast<std::size_t>(t)] != edges)
                        return;
                    const int gained = value + (edges != 0 ? cell.Weight : 0);
                    if (in == 0) {
                        move(edges == 0 ? others : others | PlugKey(Opens, col) | PlugKey(Closes, col + 1), gained,
                            edges);
                    } else if (in != (EdgeLeft | EdgeUp)) {
                        const unsigned out = ((left | up) & BracketMask) | (flagOut ? Flag : 0u);
                        move(others | PlugKey(out, (edges & EdgeRight) != 0 ? col + 1 : col), gained, edges);
                    } else {
                        const unsigned l = left & BracketMask;
                        const unsigned u = up & BracketMask;
                        if (l == Opens && u == Closes) {
                            // The two ends of one path meet: the loop is done.
                            if (others == 0 && t >= model_.HouseIndex && gained > best_) {
                                best_ = gained;
                                bestCell_ = t;
                                bestState_ = state;
                                found_ = true;
                            }
                            return;
                        }
                        TKey joined = others;
                        if (l == Opens && u == Opens)
                            joined = WithBracket(joined, PartnerRight(key, col + 1), Opens);
                        else if (l == Closes && u == Closes)
                            joined = WithBracket(joined, PartnerLeft(key, col), Closes);
                        move(joined, gained, edges);
                    }
                });
            }
            for (std::size_t i = 0; i < moves_.size(); ++i) {
                if (i + PrefetchAhead < moves_.size())
                    table_.Prefetch(moves_[i + PrefetchAhead].Key);
                Keep(t, moves_[i]);
            }
        }
        return !TimeIsUp();
    }

    // Puts a move's state into the table unless it cannot beat the best loop.
    void Keep(int t, const TMove& m)
    {
        const std::uint32_t bucket = table_.Bucket(m.Key);
        TStateTable::TEntry& entry = table_[bucket];
        if (entry.Key == m.Key) {
            if (m.Value > entry.Value) {
                entry.Value = static_cast<std::int16_t>(m.Value);
                entry.Back = m.Back;
            }
            return;
        }
        const int future = bound_->At(t + 1, m.Key);
        if (m.Value + future > best_)
            table_.Fill(bucket, {m.Key, m.Back, static_cast<std::int16_t>(m.Value), static_cast<std::int16_t>(future)});
    }

    // Whether the same frontier with one flag fewer, or none, holds at least
    // as many points. A set flag only ever takes ways away, so whatever the
    // state can still become, that one can too, and for as many points.
    bool Dominated(const TStateTable::TEntry& entry) const
    {
        const TKey flags = entry.Key & AllFlags;
        if (flags == 0)
            return false;
        const auto beats = [&](TKey key) {
            const TStateTable::TEntry* other = table_.Find(key);
            return other != nullptr && other->Value >= entry.Value;
        };
        if (beats(entry.Key & ~AllFlags))
            return true;
        for (TKey left = flags; left != 0; left &= left - 1)
            if (beats(entry.Key & ~(left & (0 - left))))
                return true;
        return false;
    }

    void PrefetchDominators(TKey key) const
    {
        const TKey flags = key & AllFlags;
        if (flags == 0)
            return;
        table_.Prefetch(key & ~AllFlags);
        for (TKey left = flags; left != 0; left &= left - 1)
            table_.Prefetch(key & ~(left & (0 - left)));
    }

    bool TimeIsUp() const { return deadline_ && Clock::now() >= *deadline_; }

    const TModel& model_;
    const TFutureBound* bound_;
    const std::vector<unsigned>* forced_ = nullptr;
    std::optional<Clock::time_point> deadline_;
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

// What an exact pass found above its floor, or why it stopped.
struct TExactPass {
    TSolveStop Stop = TSolveStop::None;
    bool TooMany = false;  // the search from the top alone passed its share of states
    bool Found = false;
    int Score = 0;
    std::vector<unsigned> Edges;  // of the loop found, on the board searched
    std::size_t States = 0, Widest = 0;
};

// The exact search from both ends, meeting between two rows.
//
// The search from the top alone keeps about as many states after each of the
// lower rows as after the middle ones: its bound lets the rows below close up
// in any number of separate small loops, which on a board crowded with flowers
// is worth twenty points or more that no single loop can have, and so it cuts
// few states until the last rows. Where a board's rows let small loops gather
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
// alone early, with no limit on its share, was turned against the search by
// boards that a hill climb found, many times over; hence the limits in
// GoAbove.
//
// The two halves agree on a plug when its two flags do not both make a
// demand of the other side: the flag from above says "the cell above went
// straight" (into a red flower below) or "the cell below must turn" (out of
// a red flower whose cell before it went straight), and the flag from below
// the same the other way round, so both set means a straight cell was told
// to turn. Only between two red flowers are both always set; there each half
// has already made its own red flower's other neighbour turn.
class TBothWays {
    static constexpr std::size_t RaceStates = 300000;
    static constexpr std::size_t RaceShare = 4;

public:
    // `aboveBound` is the bound of the rules for `model`; it must outlive this.
    TBothWays(const TSolveBoard& board, const TModel& model, const TFutureBound& aboveBound,
        std::optional<Clock::time_point> deadline, std::size_t memoryBudget, std::size_t boundBudget,
        const std::function<bool()>& timeIsUp)
        : model_(model), aboveRows_(board.HouseRow() - 1), aboveCells_(aboveRows_ * model.Cols),
          belowCells_((model.Rows - aboveRows_) * model.Cols), upsideDown_(UpsideDown(board)), belowModel_(upsideDown_),
          aboveBound_(aboveBound), belowBound_(belowModel_, boundBudget, timeIsUp), memoryBudget_(memoryBudget),
          boundBudget_(boundBudget), timeIsUp_(timeIsUp), above_(model, aboveBound, deadline, memoryBudget),
          below_(belowModel_, belowBound_, deadline, memoryBudget)
    {
        for (int col = 0; col < model.Cols; ++col)
            if (model.Find(aboveRows_ - 1, col)->Red && model.Find(aboveRows_, col)->Red)
                bothRed_ |= 1u << (col + 1);
    }

    bool Ready() const { return belowBound_.Done(); }

    // An inexact pass over the whole board upside down, keeping `width`
    // states per cell: it sees the loops that a pass from the top ranks low.
    TExactPass UpsideDownPass(int floor, std::size_t width)
    {
        TExactPass pass;
        below_.UseBound(belowBound_);
        below_.SetMemoryBudget(memoryBudget_);
        pass.Stop = below_.Run(floor, width);
        pass.Found = below_.Found();
        pass.Score = below_.BestScore();
        if (pass.Found)
            pass.Edges = FromBelow(below_.BestEdges());
        return pass;
    }
    std::size_t Bytes() const { return peakBytes_; }

    // Finds the best loop scoring more than `floor`, or shows there is none.
    TExactPass Run(int floor)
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
            // Only the cells the other half has still to decide need it.
            closer.emplace(
                goAbove ? belowModel_ : model_, goAbove ? belowCells_ : aboveCells_,
                [&](TFutureBound::TPlugs plugs) { return through->Best(plugs, bothRed_); }, boundBudget_, timeIsUp_,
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

private:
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
        int Best(TFutureBound::TPlugs plugs, std::uint32_t bothRed) const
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
            const TFutureBound::TPlugs plugs = PlugsOf(key);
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

    static TSolveBoard UpsideDown(const TSolveBoard& board)
    {
        TSolveBoard turned = board;
        for (int row = 1; row <= board.Rows; ++row)
            for (int col = 1; col <= board.Cols; ++col)
                turned.At(board.Rows + 1 - row, col) = board.At(row, col);
        return turned;
    }

    // Edges on the board upside down, put back the right way up.
    std::vector<unsigned> FromBelow(const std::vector<unsigned>& edges) const
    {
        std::vector<unsigned> upright(edges.size(), 0);
        for (int row = 0; row < model_.Rows; ++row)
            for (int col = 0; col < model_.Cols; ++col) {
                const unsigned e = edges[static_cast<std::size_t>((model_.Rows - 1 - row) * model_.Cols + col)];
                upright[static_cast<std::size_t>(row * model_.Cols + col)] = (e & (EdgeLeft | EdgeRight)) |
                                                                             ((e & EdgeUp) != 0 ? EdgeDown : 0u) |
                                                                             ((e & EdgeDown) != 0 ? EdgeUp : 0u);
            }
        return upright;
    }

    static TFutureBound::TPlugs PlugsOf(TKey key)
    {
        TFutureBound::TPlugs plugs{0, 0};
        for (int pos = 0; pos <= MaxSolveSide; ++pos) {
            const unsigned plug = PlugAt(key, pos);
            if ((plug & BracketMask) != NoPlug)
                plugs.Present |= 1u << pos;
            if ((plug & Flag) != 0)
                plugs.Flags |= 1u << pos;
        }
        return plugs;
    }

    // For each plug, the position of the other end of its path.
    static std::array<int, MaxSolveSide + 1> Partners(TKey key)
    {
        std::array<int, MaxSolveSide + 1> partner{};
        std::array<int, MaxSolveSide + 1> open{};
        int depth = 0;
        for (int pos = 0; pos <= MaxSolveSide; ++pos) {
            const unsigned bracket = PlugAt(key, pos) & BracketMask;
            if (bracket == Opens) {
                open[static_cast<std::size_t>(depth++)] = pos;
            } else if (bracket == Closes && depth > 0) {
                const int other = open[static_cast<std::size_t>(--depth)];
                partner[static_cast<std::size_t>(pos)] = other;
                partner[static_cast<std::size_t>(other)] = pos;
            }
        }
        return partner;
    }

    // Whether the paths of two halves, which end in the same plugs, make one loop.
    static bool OneLoop(TKey one, TKey other)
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

    // Which half goes on: the one with fewer states so far, unless both are
    // past RaceStates. Then the one further on goes on alone, as long as it
    // keeps to RaceShare times the other's states: on a board whose halves
    // cost the same, as on the red lattice, taking turns to the end would
    // search much of the second half with the weaker bound (a tenth to a
    // fifth more states). Boards whose search is cheap never get there, and
    // a half that turns out dear hands over at that share.
    bool GoAbove() const
    {
        if (above_.Finished() || below_.Finished())
            return below_.Finished();
        const bool aboveFewer = above_.States() <= below_.States();
        if (std::min(above_.States(), below_.States()) < RaceStates)
            return aboveFewer;
        const bool aboveFurther = above_.Done() * belowCells_ >= below_.Done() * aboveCells_;
        const TFrontierSearch& further = aboveFurther ? above_ : below_;
        const TFrontierSearch& behind = aboveFurther ? below_ : above_;
        return further.States() <= RaceShare * behind.States() ? aboveFurther : aboveFewer;
    }

    // What the passes hold besides the search `next`: the other search, and the bounds.
    std::size_t Held(const TFrontierSearch& other, const std::optional<TFutureBound>& closer) const
    {
        // One bound table is paid for by the bound's own budget.
        const std::size_t bounds = Bounds(closer);
        return other.Bytes() + (bounds > boundBudget_ ? bounds - boundBudget_ : 0);
    }

    std::size_t Bounds(const std::optional<TFutureBound>& closer) const
    {
        return aboveBound_.Bytes() + belowBound_.Bytes() + (closer ? closer->Bytes() : 0);
    }

    const TModel& model_;
    int aboveRows_, aboveCells_, belowCells_;
    TSolveBoard upsideDown_;
    TModel belowModel_;
    const TFutureBound& aboveBound_;
    TFutureBound belowBound_;
    std::size_t memoryBudget_, boundBudget_;
    std::function<bool()> timeIsUp_;
    TFrontierSearch above_, below_;
    std::uint32_t bothRed_ = 0;
    std::size_t peakBytes_ = 0;
};

std::vector<TLoopCell> LoopFromEdges(const TSolveBoard& board, const std::vector<unsigned>& edges)
{
    const auto at = [&](int row, int col) { return edges[board.Index(row, col)]; };
    const int cellsOnLoop =
        static_cast<int>(std::count_if(edges.begin(), edges.end(), [](unsigned e) { return e != 0; }));
    std::vector<TLoopCell> loop{{board.HouseRow(), board.HouseCol()}};
    int row = board.HouseRow(), col = board.HouseCol();
    unsigned heading = at(row, col) & (0u - at(row, col));  // leave by the lowest edge
    do {
        row += heading == EdgeUp ? -1 : heading == EdgeDown ? 1 : 0;
        col += heading == EdgeLeft ? -1 : heading == EdgeRight ? 1 : 0;
        loop.push_back({row, col});
        const unsigned cameFrom = heading == EdgeUp     ? EdgeDown
                                  : heading == EdgeDown ? EdgeUp
                                  : heading == EdgeLeft ? EdgeRight
                                                        : EdgeLeft;
        heading = at(row, col) & ~cameFrom;
        if (static_cast<int>(loop.size()) > cellsOnLoop + 1 || (at(row, col) & cameFrom) == 0)
            throw std::logic_error("the solver's loop does not close");
    } while (row != board.HouseRow() || col != board.HouseCol());
    if (static_cast<int>(loop.size()) != cellsOnLoop + 1)
        throw std::logic_error("the solver's loop leaves cells out");
    return loop;
}

TSolveBoard Transposed(const TSolveBoard& board)
{
    TSolveBoard turned{board.Cols, board.Rows, std::vector<char>(board.Cells.size())};
    for (int row = 1; row <= board.Rows; ++row)
        for (int col = 1; col <= board.Cols; ++col)
            turned.At(col, row) = board.At(row, col);
    return turned;
}

// The edges of every cell on the loop, on the board the search works on
// (the given one, or that board on its side).
std::vector<unsigned> EdgesOfLoop(const TSolveBoard& work, const std::vector<TLoopCell>& loop, bool onItsSide)
{
    std::vector<unsigned> edges(work.Cells.size(), 0);
    if (loop.size() < 5)
        return edges;  // out and back is no cycle of edges: no cell is held
    for (std::size_t i = 0; i + 1 < loop.size(); ++i) {
        TLoopCell a = loop[i], b = loop[i + 1];
        if (onItsSide) {
            std::swap(a.Row, a.Col);
            std::swap(b.Row, b.Col);
        }
        const unsigned toB = b.Row < a.Row ? EdgeUp : b.Row > a.Row ? EdgeDown : b.Col < a.Col ? EdgeLeft : EdgeRight;
        const unsigned toA = toB == EdgeUp     ? EdgeDown
                             : toB == EdgeDown ? EdgeUp
                             : toB == EdgeLeft ? EdgeRight
                                               : EdgeLeft;
        edges[work.Index(a.Row, a.Col)] |= toB;
        edges[work.Index(b.Row, b.Col)] |= toA;
    }
    return edges;
}

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

TSolveBoard EmptySolveBoard(int rows, int cols)
{
    TSolveBoard board{rows, cols, std::vector<char>(static_cast<std::size_t>(rows * cols), EmptyCell)};
    board.At(board.HouseRow(), board.HouseCol()) = House;
    return board;
}

TSolveBoard OwnSolveBoard()
{
    FillField();
    TSolveBoard board = EmptySolveBoard(BoardSize, BoardSize);
    for (int row = 1; row <= BoardSize; ++row)
        for (int col = 1; col <= BoardSize; ++col)
            board.At(row, col) = Field[row][col];
    return board;
}

std::string SolveBoardProblem(const TSolveBoard& board)
{
    if (board.Rows < 3 || board.Cols < 3 || board.Rows % 2 == 0 || board.Cols % 2 == 0 || board.Rows > MaxSolveSide ||
        board.Cols > MaxSolveSide)
        return "the sides of the board must be odd numbers from 3 to " + std::to_string(MaxSolveSide);
    if (board.Cells.size() != static_cast<std::size_t>(board.Rows * board.Cols))
        return "the board does not hold rows times columns cells";
    for (int row = 1; row <= board.Rows; ++row)
        for (int col = 1; col <= board.Cols; ++col) {
            const char kind = board.At(row, col);
            const bool centre = row == board.HouseRow() && col == board.HouseCol();
            if (kind != EmptyCell && kind != RedFlower && kind != BlueFlower && kind != House)
                return "unknown cell kind at row " + std::to_string(row) + ", column " + std::to_string(col);
            if ((kind == House) != centre)
                return "the house must stand at the centre of the board, and nowhere else";
            if (std::abs(row - board.HouseRow()) + std::abs(col - board.HouseCol()) == 1 && kind != EmptyCell)
                return "the four neighbours of the house must be empty";
        }
    return "";
}

TSolveResult SolveLoop(const TSolveBoard& board, const TSolveOptions& options)
{
    if (const std::string problem = SolveBoardProblem(board); !problem.empty())
        throw std::invalid_argument(problem);
    const Clock::time_point start = Clock::now();
    const TBlockReuse reuse;
    // A limit so long that the clock's ticks could not count it would wrap
    // round into one already past; no search needs it, so it is no limit.
    std::optional<Clock::time_point> deadline;
    if (options.TimeLimit > 0 && options.TimeLimit < LongestTimeLimit)
        deadline =
            start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.TimeLimit));

    // Out to the cell above the house and straight back: legal on every board, worth 1.
    TSolveResult result;
    result.Score = 1;
    result.Loop = {{board.HouseRow(), board.HouseCol()}, {board.HouseRow() - 1, board.HouseCol()},
        {board.HouseRow(), board.HouseCol()}};

    // Under a time limit, the full bound table alone may take much of it (a
    // tenth of a second on a lattice of red flowers). A first round with a
    // small table, which forgets most flags and is ready at once, finds a
    // loop nearly as good as the full round does; the full round then goes
    // on from that loop. Only a time limit calls for it: without one the
    // full round finds as good a loop anyway, a little later.
    int quickBound = -1;
    if (deadline && options.QuickFirst && options.BoundBudget > QuickBoundBudget) {
        TSolveOptions quickOptions = options;
        quickOptions.QuickFirst = false;
        quickOptions.BoundBudget = QuickBoundBudget;
        quickOptions.TimeLimit = options.TimeLimit <= QuickOnly
                                     ? options.TimeLimit
                                     : std::max(std::min(options.TimeLimit * QuickShare, QuickSeconds), 1e-9);
        TSolveResult quick = SolveLoop(board, quickOptions);
        // Proven, or no time left for the full round (whose table alone takes a while to set up).
        if (quick.Optimal || Clock::now() >= *deadline) {
            if (!quick.Optimal && LoopPoints(board, quick.Loop) != quick.Score) {
                quick.Score = result.Score;
                quick.Loop = result.Loop;
            }
            quick.Seconds = SecondsSince(start);
            return quick;
        }
        if (LoopPoints(board, quick.Loop) == quick.Score && quick.Score > result.Score) {
            result.Score = quick.Score;
            result.Loop = std::move(quick.Loop);
        }
        quickBound = quick.Stats.Bound;
    }

    // The rules look the same along rows and columns, so the board may as well
    // be solved on its side when that is where the red rule carries much less
    // from row to row (as with red flowers lined up along the rows).
    const TSolveBoard turned = Transposed(board);
    const bool onItsSide = 2 * TFutureBound::FullSize(TModel(turned)) < TFutureBound::FullSize(TModel(board));
    const TSolveBoard& work = onItsSide ? turned : board;
    const auto loopOf = [&](const std::vector<unsigned>& edges) {
        std::vector<TLoopCell> loop = LoopFromEdges(work, edges);
        if (onItsSide)
            for (TLoopCell& cell : loop)
                std::swap(cell.Row, cell.Col);
        return loop;
    };

    const TModel model(work);
    const auto timeIsUp = [&] { return deadline && Clock::now() >= *deadline; };
    // The search is let go before the exact passes, which hold their own.
    std::optional<TFutureBound> bound(std::in_place, model, options.BoundBudget, timeIsUp);
    result.Stats.BoundSeconds = SecondsSince(start);
    // Without the table, every cell's points are still a limit.
    result.Stats.Bound = bound->Done() ? bound->At(0, 0) : model.Points();
    if (quickBound >= 0)
        result.Stats.Bound = std::min(result.Stats.Bound, quickBound);
    result.Stats.Bound = std::max(result.Stats.Bound, result.Score);
    result.Stopped = bound->Done() ? TSolveStop::None : TSolveStop::TimeLimit;

    std::optional<TFrontierSearch> search(std::in_place, model, *bound, deadline, options.MemoryBudget);
    const auto improve = [&](std::vector<TLoopCell> loop) {
        loop = ImproveLoop(board, std::move(loop), timeIsUp);
        const int points = LoopPoints(board, loop);
        if (points > result.Score) {
            result.Score = points;
            result.Loop = std::move(loop);
        }
    };
    // The quick pass: the states of most promise only, and the loop it finds
    // pushed out where the rules let it grow. On a board dense with red
    // flowers it may find no loop at all; the steps below make up for that.
    // (Wider passes were tried here and cost more than the bands below.)
    if (options.BeamWidth != 0 && result.Stopped == TSolveStop::None) {
        result.Stopped = search->Run(result.Score, options.BeamWidth);
        if (search->Found())
            improve(loopOf(search->BestEdges()));
        // No loop at all: every way to close one ranked too low. The exact
        // passes would then start from nothing (on a board the hill climb
        // found, five million states instead of half a million); a pass four
        // times as wide mostly finds a good loop.
        if (result.Score <= 1 && result.Stopped == TSolveStop::None) {
            result.Stopped = search->Run(result.Score, options.BeamWidth * RetryWidth);
            if (search->Found())
                improve(loopOf(search->BestEdges()));
        }
    }
    result.Stats.BeamScore = result.Score;
    result.Stats.BeamSeconds = SecondsSince(start) - result.Stats.BoundSeconds;

    // A first loop from the board without its outer ring, solved the same
    // way within a short time of its own and then pushed out where the rules
    // let it grow. The inner board is easier, and its loop is legal here as
    // it stands, since the rules only ever look at the cells of the loop.
    // This is what a stopped search falls back on when the quick pass finds
    // little, as on boards crowded with red flowers.
    if (options.SeedFromInside && board.Rows >= MinSeededSide && board.Cols >= MinSeededSide &&
        result.Stopped == TSolveStop::None && result.Score < result.Stats.Bound - BeamGoodEnough) {
        TSolveBoard inner = EmptySolveBoard(board.Rows - 2, board.Cols - 2);
        for (int row = 1; row <= inner.Rows; ++row)
            for (int col = 1; col <= inner.Cols; ++col)
                inner.At(row, col) = board.At(row + 1, col + 1);
        TSolveOptions innerOptions = options;
        innerOptions.QuickFirst = false;
        innerOptions.MemoryBudget = SeedMemoryBudget;
        innerOptions.BoundBudget = SeedBoundBudget;
        const double left = deadline ? std::chrono::duration<double>(*deadline - Clock::now()).count() : 0;
        innerOptions.TimeLimit = deadline ? std::max(std::min(SeedSeconds, left * SeedShare), 1e-9) : SeedSeconds;
        TSolveResult seed = SolveLoop(inner, innerOptions);
        for (TLoopCell& cell : seed.Loop) {
            ++cell.Row;
            ++cell.Col;
        }
        seed.Loop = ImproveLoop(board, std::move(seed.Loop), [&] { return deadline && Clock::now() >= *deadline; });
        if (const int points = LoopPoints(board, seed.Loop); points > result.Score) {
            result.Score = points;
            result.Loop = std::move(seed.Loop);
        }
        result.Stats.SeedScore = result.Score;
    }

    // Then the loop is made better one band at a time: the best loop that
    // keeps every cell outside a band of rows (or of columns) as it is, found
    // by the exact search itself, which has few states to keep when most
    // cells have one shape only. Every band is tried, and a sweep of bands
    // of one side goes on while it finds better loops.
    std::vector<unsigned> forced;
    const auto bandPass = [&](bool rows, int first, int size) {
        forced = EdgesOfLoop(work, result.Loop, onItsSide);
        for (int row = 0; row < work.Rows; ++row)
            for (int col = 0; col < work.Cols; ++col) {
                const int at = rows ? row : col;
                if (at >= first && at < first + size)
                    forced[static_cast<std::size_t>(row * work.Cols + col)] = AnyEdges;
            }
        search->Restrict(&forced);
        const TSolveStop stop = search->Run(result.Score, 0);
        search->Restrict(nullptr);
        if (stop == TSolveStop::TimeLimit)
            result.Stopped = stop;
        if (stop == TSolveStop::None && search->Found()) {
            const int before = result.Score;
            improve(loopOf(search->BestEdges()));
            return result.Score > before;
        }
        return false;
    };
    for (const int band : std::span(BandSides).first(deadline ? std::size(BandSides) : UnlimitedBandSides)) {
        // The score each band was last tried at, bands of rows first, then of
        // columns: a band that found nothing better for a loop finds nothing
        // for it again, and every change raises the score.
        std::vector<int> triedAt(static_cast<std::size_t>(work.Rows + work.Cols), -1);
        for (bool better = options.ImproveInBands; better;) {
            better = false;
            for (const bool rows : {true, false}) {
                const int side = rows ? work.Rows : work.Cols;
                for (int first = 0; first + band - 1 < side; ++first) {
                    if (result.Stopped != TSolveStop::None || result.Score >= result.Stats.Bound - BeamGoodEnough)
                        break;
                    int& tried = triedAt[static_cast<std::size_t>(rows ? first : work.Rows + first)];
                    if (tried == result.Score)
                        continue;
                    tried = result.Score;
                    better = bandPass(rows, first, band) || better;
                }
            }
        }
    }
    result.Stats.BandScore = result.Score;
    result.Stats.BandSeconds =
        SecondsSince(start) - result.Stats.BoundSeconds - result.Stats.BeamSeconds;  // the seed's too

    // Bands only ever change a loop a little; when they stall well below the
    // bound, a wider pass, kept above the loop known, often finds the best
    // loop outright (it does on the hardest boards the climb found), which
    // also lifts the floor of the exact passes. On a lattice of red flowers
    // it finds nothing, and costs a tenth of a second.
    const double wideStart = SecondsSince(start);
    if (options.WideBeamWidth != 0 && result.Stopped == TSolveStop::None &&
        result.Score < result.Stats.Bound - BeamGoodEnough) {
        const TSolveStop stop = search->Run(result.Score, options.WideBeamWidth);
        if (stop == TSolveStop::TimeLimit)
            result.Stopped = stop;
        if (search->Found())
            improve(loopOf(search->BestEdges()));
    }
    result.Stats.WideBeamScore = result.Score;
    result.Stats.WideBeamSeconds = SecondsSince(start) - wideStart;

    // Exact passes, each finding the best loop above its floor or proving
    // there is none. The first looks only just below the bound, where few
    // states qualify; the second keeps all that could beat the best loop
    // known. (Floors dropping twice as far each time cost half as much
    // again on the hardest boards: the loop found so far is mostly the best.)
    result.Stats.PeakBytes = bound->Bytes() + search->Bytes();
    int ceiling = result.Stats.Bound;
    // Most boards are proven by a few ten thousand states from the top, and
    // quicker so than by the search from both ends, which needs a second
    // bound table; a board that takes more is handed over to that search
    // (TBothWays) when the search from the top alone passes OneWayStates.
    std::optional<TBothWays> both;
    if (options.BothWays)
        search->LimitStates(options.OneWayStates);
    const auto handOver = [&] {
        result.Stats.PeakBytes = std::max(result.Stats.PeakBytes, bound->Bytes() + search->Bytes());
        search.reset();
        both.emplace(work, model, *bound, deadline, options.MemoryBudget, options.BoundBudget, timeIsUp);
        if (!both->Ready()) {
            result.Stopped = TSolveStop::TimeLimit;
            return;
        }
        // The first pass again, upside down: a pass ranks states by what
        // their rows so far hold, and a good loop whose first rows look poor
        // from the top often looks well from the bottom.
        for (const std::size_t width : {options.BeamWidth, options.BeamWidth * RetryWidth}) {
            if (width == 0 || result.Stopped != TSolveStop::None || result.Score >= result.Stats.Bound ||
                (width != options.BeamWidth && result.Score > 1))
                break;
            const TExactPass pass = both->UpsideDownPass(result.Score, width);
            result.Stopped = pass.Stop;
            if (pass.Found)
                improve(loopOf(pass.Edges));
        }
        result.Stats.UpsideDownScore = result.Score;
    };
    const auto exactPass = [&](int floor) {
        if (both)
            return both->Run(floor);
        TExactPass pass;
        pass.Stop = search->Run(floor, 0);
        pass.Found = search->Found();
        pass.Score = search->BestScore();
        if (pass.Found)
            pass.Edges = search->BestEdges();
        pass.States = search->States();
        pass.Widest = search->Widest();
        pass.TooMany = search->OverStates();
        return pass;
    };
    // A look just below the bound pays only when the loop known is close to
    // it: of 220 random boards the first passes found the best loop on 217,
    // and the look found it on two, both 2 points below the bound; far below
    // it, as on the red lattice, it costs a bound table for nothing.
    bool first = result.Score >= ceiling - LookBelowBound;
    while (result.Stopped == TSolveStop::None && result.Score < ceiling) {
        const int floor = first ? std::max(result.Score, ceiling - 1) : result.Score;
        const TExactPass pass = exactPass(floor);
        result.Stats.States += pass.States;
        result.Stats.WidestLayer = std::max(result.Stats.WidestLayer, pass.Widest);
        ++result.Stats.Passes;
        if (pass.TooMany) {
            handOver();
            first = result.Score >= ceiling - LookBelowBound;
            continue;
        }
        result.Stopped = pass.Stop;
        if (pass.Stop == TSolveStop::None && pass.Found) {
            result.Score = pass.Score;
            result.Loop = loopOf(pass.Edges);
            break;
        }
        ceiling = floor;
        first = false;
    }
    result.Stats.PeakBytes = std::max(result.Stats.PeakBytes, both ? both->Bytes() : bound->Bytes() + search->Bytes());
    result.Optimal = result.Stopped == TSolveStop::None;
    result.Seconds = SecondsSince(start);
    return result;
}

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
