// SPDX-License-Identifier: MIT
#include "solve/frontier_search.h"

#include "solve/tuning.h"

#include <algorithm>
#include <bit>

namespace frontier {

namespace {

// Decides the board cell by cell. Each Step takes the states in keys_ and values_ through the
// cell's moves into table_, where equal frontiers merge, then through kept_, where hopeless and
// dominated ones drop out, and back into the two arrays. Begin must come first; Run then steps
// until Finished. A closed loop never becomes a state: it raises best_, the score that later
// states must be able to beat. State i after cell t has its back-pointer at i in history layer t,
// which EdgesTo follows back.
int Promise(const TStateTable::TEntry& entry)
{
    const int plugs = std::popcount((entry.Key | entry.Key >> 1) & LowBracketBits);
    return entry.Value + entry.Future - tuning::PlugPenalty * plugs;
}

}  // namespace

TSolveStop TFrontierSearch::Run(int floor, std::size_t beamWidth, int cells)
{
    Begin(floor, beamWidth, cells);
    while (!Finished())
        if (const TSolveStop stop = Step(); stop != TSolveStop::None)
            return stop;
    return TSolveStop::None;
}

TExactPass TFrontierSearch::RunExact(int floor)
{
    TExactPass pass;
    pass.Stop = Run(floor, 0);
    pass.Found = Found();
    pass.Score = BestScore();
    // Begin leaves bestCell_ and bestState_ as they were, so they describe this pass only once a
    // loop is found.
    if (pass.Found)
        pass.Edges = BestEdges();
    pass.States = States();
    pass.Widest = Widest();
    pass.TooMany = OverStates();
    return pass;
}

void TFrontierSearch::Begin(int floor, std::size_t beamWidth, int cells)
{
    best_ = floor;
    found_ = false;
    states_ = widest_ = 0;
    // The pass starts from one state: no plugs, no points.
    keys_.assign(1, 0);
    values_.assign(1, 0);
    beamWidth_ = beamWidth;
    cells_ = cells < 0 ? model_.Count() : cells;
    next_ = 0;
    overStates_ = false;
}

TSolveStop TFrontierSearch::Step()
{
    const int t = next_++;
    table_.Clear();
    if (const TSolveStop stop = ExpandCell(t); stop != TSolveStop::None)
        return stop;
    kept_.clear();
    table_.ForEach([&](const TStateTable::TEntry& entry) {
        // best_ may have risen while the cell was expanded, so entries let in earlier are tested
        // again.
        if (entry.Value + entry.Future > best_)
            kept_.push_back(entry);
    });
    // The table is full now, so every state can be held against the others.
    std::size_t undominated = 0;
    for (std::size_t i = 0; i < kept_.size(); ++i) {
        if (i + tuning::PrefetchAhead < kept_.size())
            PrefetchDominators(kept_[i + tuning::PrefetchAhead].Key);
        // Compacting in place works because the write position never passes i, and Dominated looks
        // in table_, not in kept_.
        if (!Dominated(kept_[i]))
            kept_[undominated++] = kept_[i];
    }
    kept_.resize(undominated);
    if (beamWidth_ != 0 && kept_.size() > beamWidth_) {
        // This only splits the list: the most promising beamWidth_ states come first, in no
        // particular order.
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
    // states_ adds up over the cells of the pass, so this limits the total, not the width of one
    // cell.
    overStates_ = states_ > stateLimit_;
    return Bytes() > memoryBudget_ || overStates_ ? TSolveStop::MemoryLimit : TSolveStop::None;
}

std::size_t TFrontierSearch::Bytes() const
{
    const std::size_t bytes = table_.Bytes() + kept_.capacity() * sizeof(TStateTable::TEntry) +
                              keys_.capacity() * sizeof(TKey) + values_.capacity() * sizeof(std::int32_t);
    return bytes + history_.Bytes();
}

std::vector<unsigned> TFrontierSearch::BestEdges() const
{
    std::vector<unsigned> edges = EdgesTo(bestCell_, bestState_);
    // The closing cell has no back-pointer, since closing makes no state; it always joins its top
    // and left plugs.
    edges[static_cast<std::size_t>(bestCell_)] = EdgeUp | EdgeLeft;
    return edges;
}

std::vector<unsigned> TFrontierSearch::EdgesTo(int cell, std::uint32_t state) const
{
    std::vector<unsigned> edges(static_cast<std::size_t>(model_.Count()), 0);
    // Layer t holds the states after cell t, so the walk starts one cell back: for cell 3 it reads
    // layers 2, 1 and 0.
    for (int t = cell; t-- > 0;) {
        const std::uint32_t back = history_.At(t)[state];
        edges[static_cast<std::size_t>(t)] = BackEdges(back);
        state = BackState(back);
    }
    return edges;
}

// The cell's moves are worked out for a batch of states first, so that
// the table's buckets for them can be fetched a few moves ahead: the
// search spends most of its time waiting for those buckets. A cell whose
// states would outgrow the memory budget stops the pass at once, before
// the table grows any further.
inline TSolveStop TFrontierSearch::ExpandCell(int t)
{
    const TCell& cell = model_[t];
    const int col = t % model_.Cols;
    const bool rowEnd = col == model_.Cols - 1;
    const TKey hereMask = PlugKey(TwoPlugsMask, col);

    std::uint32_t state = 0;
    // With 4 columns, the last cell sends its plug down at position 3; the shift puts it at 4, the
    // top side of column 3 in the next row. Position 4 is empty before the shift, as nothing goes
    // right from there.
    const auto move = [&](TKey key, int value, unsigned edges) {
        if (rowEnd)
            key <<= PlugBits;  // the next row's first left side comes in at position 0
        moves_.push_back({key, PackBack(state, edges), value});
    };

    while (state < keys_.size()) {
        // The limits are tested once per batch, so a pass can overrun them by one batch.
        if (deadline_.Passed())
            return TSolveStop::TimeLimit;
        if (OverBudget())
            return TSolveStop::MemoryLimit;
        moves_.clear();
        const std::uint32_t end =
            std::min<std::uint32_t>(state + tuning::ExpandBatch, static_cast<std::uint32_t>(keys_.size()));
        for (; state < end; ++state) {
            const TKey key = keys_[state];
            const int value = values_[state];
            const unsigned left = PlugAt(key, col);
            const unsigned up = PlugAt(key, col + 1);
            const TKey others = key & ~hereMask;
            const unsigned in = (left != NoPlug ? EdgeLeft : 0u) | (up != NoPlug ? EdgeUp : 0u);
            ForEachShape(cell, in, ((left | up) & Flag) != 0, [&](unsigned edges, bool flagOut) {
                const int gained = value + (edges != 0 ? cell.Weight : 0);
                if (in == 0) {
                    // The down plug stands left of the right plug, so it is the one that opens.
                    move(edges == 0 ? others : others | PlugKey(Opens, col) | PlugKey(Closes, col + 1), gained, edges);
                } else if (in != (EdgeLeft | EdgeUp)) {
                    // Just one of the two plugs is there, so the OR picks its bracket; its old
                    // flag gives way to the new one.
                    const unsigned out = ((left | up) & BracketMask) | (flagOut ? Flag : 0u);
                    move(others | PlugKey(out, (edges & EdgeRight) != 0 ? col + 1 : col), gained, edges);
                } else {
                    const unsigned l = left & BracketMask;
                    const unsigned u = up & BracketMask;
                    if (l == Opens && u == Closes) {
                        // The two ends of one path meet: the loop is done.
                        if (others == 0 && t >= model_.HouseIndex && gained > best_) {
                            // bestState_ counts among the states before cell t, as EdgesTo
                            // expects. Raising best_ at once also tightens the test in Keep for
                            // the moves still to come.
                            best_ = gained;
                            bestCell_ = t;
                            bestState_ = state;
                            found_ = true;
                        }
                        return;
                    }
                    // Joining two paths leaves their far ends as a pair. In "(())", joining
                    // positions 0 and 1 leaves "))", so the inner path's end at 2 must become "(".
                    // Two closing ends are the mirror case; for ")(" the far ends already face the
                    // right way.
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
            if (i + tuning::PrefetchAhead < moves_.size())
                table_.Prefetch(moves_[i + tuning::PrefetchAhead].Key);
            Keep(t, moves_[i]);
        }
    }
    // The last batch is not followed by another test at the loop's head, so its moves are
    // accounted for here.
    if (deadline_.Passed())
        return TSolveStop::TimeLimit;
    return OverBudget() ? TSolveStop::MemoryLimit : TSolveStop::None;
}

// Puts a move's state into the table unless it cannot beat the best loop.
inline void TFrontierSearch::Keep(int t, const TMove& m)
{
    const std::uint32_t bucket = table_.Bucket(m.Key);
    TStateTable::TEntry& entry = table_[bucket];
    if (entry.Key == m.Key) {
        // On a tie the first way found stays. Future need not change, as it depends on the cell
        // and the key alone.
        if (m.Value > entry.Value) {
            entry.Value = static_cast<std::int16_t>(m.Value);
            entry.Back = m.Back;
        }
        return;
    }
    // The key is already in the next cell's layout, shifted at a row's end, so it is looked up at
    // t + 1.
    const int future = bound_->At(t + 1, m.Key);
    if (m.Value + future > best_)
        table_.Fill(bucket, {m.Key, m.Back, static_cast<std::int16_t>(m.Value), static_cast<std::int16_t>(future)});
}

// Whether the same frontier with one flag fewer, or none, holds at least
// as many points. A set flag only ever takes ways away, so whatever the
// state can still become, that one can too, and for as many points.
inline bool TFrontierSearch::Dominated(const TStateTable::TEntry& entry) const
{
    const TKey flags = entry.Key & AllFlags;
    if (flags == 0)
        return false;
    const auto beats = [&](TKey key) {
        const TStateTable::TEntry* other = table_.Find(key);
        // A tie is enough: the other state has strictly fewer flags, so two states can never drop
        // each other.
        return other != nullptr && other->Value >= entry.Value;
    };
    if (beats(entry.Key & ~AllFlags))
        return true;
    // Each turn takes the lowest set flag and then clears it: flags 36 (binary 100100) give 4,
    // then 32.
    for (TKey left = flags; left != 0; left &= left - 1)
        if (beats(entry.Key & ~(left & (0 - left))))
            return true;
    return false;
}

// Asks for the same keys that Dominated will look up, so a change to one belongs in the other too.
inline void TFrontierSearch::PrefetchDominators(TKey key) const
{
    const TKey flags = key & AllFlags;
    if (flags == 0)
        return;
    table_.Prefetch(key & ~AllFlags);
    for (TKey left = flags; left != 0; left &= left - 1)
        table_.Prefetch(key & ~(left & (0 - left)));
}

}  // namespace frontier
