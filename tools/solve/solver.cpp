#include "solver.h"

#include "evaluation.h"
#include "frontier.h"
#include "future_bound.h"
#include "large_block.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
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
// good loop. Exact passes then keep every state whose promise beats a floor:
// either one of them finds the best loop above its floor, or the last, whose
// floor is the best loop known, shows that loop to be the best. When the
// quick pass reaches the bound itself, no exact pass is needed at all.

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

// The states after one cell, best points per key, in an open-addressing
// table whose used buckets are listed, so that clearing it and walking it
// cost what the layer holds, however wide an earlier layer was.
class TStateTable {
public:
    struct TEntry {
        TKey Key;
        std::uint32_t Back;   // index of the state before, times 16, plus the cell's edges
        std::int16_t Value;   // points so far
        std::int16_t Future;  // the most the cells to come can add
    };

    TStateTable() { Allocate(std::size_t{1} << 12); }

    void Clear()
    {
        for (std::uint32_t bucket : used_)
            slots_[bucket].Key = Empty;
        used_.clear();
    }

    // The bucket that holds `key`, or the free one where it would go.
    std::uint32_t Bucket(TKey key)
    {
        if (used_.size() * 2 >= capacity_)
            Grow();
        std::size_t bucket = Start(key);
        while (slots_[bucket].Key != Empty && slots_[bucket].Key != key)
            bucket = (bucket + 1) & (capacity_ - 1);
        return static_cast<std::uint32_t>(bucket);
    }

    TEntry& operator[](std::uint32_t bucket) { return slots_[bucket]; }

    // Asks for the first bucket `key` would look at, ahead of time.
    void Prefetch(TKey key) const
    {
#if defined(__GNUC__)
        __builtin_prefetch(&slots_[Start(key)]);
#else
        static_cast<void>(key);
#endif
    }

    void Fill(std::uint32_t bucket, const TEntry& entry)
    {
        slots_[bucket] = entry;
        used_.push_back(bucket);
    }

    // Calls `visit` with every entry, in the order they came.
    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (std::uint32_t bucket : used_)
            visit(slots_[bucket]);
    }

    std::size_t Bytes() const { return capacity_ * sizeof(TEntry) + used_.capacity() * sizeof(std::uint32_t); }

    static constexpr TKey Empty = ~TKey{0};  // bracket code 3 never occurs

private:
    std::size_t Start(TKey key) const
    {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 24) & (capacity_ - 1);
    }

    void Allocate(std::size_t capacity)
    {
        block_ = TLargeBlock(capacity * sizeof(TEntry));
        slots_ = reinterpret_cast<TEntry*>(block_.Bytes());
        capacity_ = capacity;
        std::fill_n(slots_, capacity_, TEntry{Empty, 0, 0, 0});
    }

    void Grow()
    {
        TLargeBlock old = std::move(block_);
        const TEntry* oldSlots = slots_;
        Allocate(capacity_ * 2);
        std::vector<std::uint32_t> entries;
        entries.swap(used_);
        for (std::uint32_t bucket : entries)
            Fill(Bucket(oldSlots[bucket].Key), oldSlots[bucket]);
    }

    TLargeBlock block_;  // huge pages, since the buckets are met in no order at all
    TEntry* slots_ = nullptr;
    std::size_t capacity_ = 0;
    std::vector<std::uint32_t> used_;
};

// Entries (bytes) in all the future bound's tables; beyond it some flags are forgotten.
constexpr std::size_t BoundBudget = std::size_t{48} << 20;
// What the search may hold besides, so that a solve stays well within 256 MiB.
constexpr std::size_t MemoryBudget = std::size_t{176} << 20;

// Per cell, the back-pointers of the states after it, kept in large blocks
// that each pass uses again from the start.
class THistory {
public:
    explicit THistory(int cells) : layers_(static_cast<std::size_t>(cells), nullptr) {}

    // Room for the back-pointers of `count` states after cell t; the cells
    // are given in order, and cell 0 starts a pass anew.
    std::uint32_t* Layer(int t, std::size_t count)
    {
        if (t == 0)
            block_ = used_ = 0;
        while (block_ < blocks_.size() && used_ + count > sizes_[block_]) {
            ++block_;
            used_ = 0;
        }
        if (block_ == blocks_.size()) {
            sizes_.push_back(std::max(count, BlockEntries));
            blocks_.emplace_back(sizes_.back() * sizeof(std::uint32_t));
        }
        std::uint32_t* layer = reinterpret_cast<std::uint32_t*>(blocks_[block_].Bytes()) + used_;
        used_ += count;
        layers_[static_cast<std::size_t>(t)] = layer;
        return layer;
    }

    const std::uint32_t* At(int t) const { return layers_[static_cast<std::size_t>(t)]; }

    std::size_t Bytes() const
    {
        std::size_t entries = 0;
        for (std::size_t size : sizes_)
            entries += size;
        return entries * sizeof(std::uint32_t);
    }

private:
    static constexpr std::size_t BlockEntries = std::size_t{1} << 20;

    std::vector<TLargeBlock> blocks_;
    std::vector<std::size_t> sizes_;
    std::size_t block_ = 0, used_ = 0;
    std::vector<std::uint32_t*> layers_;
};

// One search object runs all passes, so that its memory is taken once.
class TFrontierSearch {
    // A state after the cell: its key, where it came from and its points.
    struct TMove {
        TKey Key;
        std::uint32_t Back;
        int Value;
    };

public:
    TFrontierSearch(const TModel& model, const TFutureBound& bound, std::optional<Clock::time_point> deadline)
        : model_(model), bound_(bound), deadline_(deadline), history_(model.Count())
    {
    }

    // Looks for loops scoring more than `floor`, keeping at most `beamWidth`
    // states per cell, those with the most promise, when that is not 0.
    // Says why it stopped before the end, if it did.
    TSolveStop Run(int floor, std::size_t beamWidth)
    {
        best_ = floor;
        found_ = false;
        states_ = widest_ = 0;
        keys_.assign(1, 0);
        values_.assign(1, 0);
        for (int t = 0; t < model_.Count(); ++t) {
            table_.Clear();
            if (!ExpandCell(t))
                return TSolveStop::TimeLimit;
            kept_.clear();
            table_.ForEach([&](const TStateTable::TEntry& entry) {
                if (entry.Value + entry.Future > best_)
                    kept_.push_back(entry);
            });
            if (beamWidth != 0 && kept_.size() > beamWidth) {
                std::nth_element(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(beamWidth), kept_.end(),
                    [](const TStateTable::TEntry& a, const TStateTable::TEntry& b) {
                        return a.Value + a.Future > b.Value + b.Future;
                    });
                kept_.resize(beamWidth);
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
            if (Bytes() > MemoryBudget)
                return TSolveStop::MemoryLimit;
            if (keys_.empty())
                break;
        }
        return TSolveStop::None;
    }

    bool Found() const { return found_; }
    int BestScore() const { return best_; }
    std::size_t States() const { return states_; }
    std::size_t Widest() const { return widest_; }

    // What the passes have held at most: the tables as they are now, and the
    // widest back-pointers of every cell.
    std::size_t Bytes() const
    {
        const std::size_t bytes = table_.Bytes() + kept_.capacity() * sizeof(TStateTable::TEntry)
            + keys_.capacity() * sizeof(TKey) + values_.capacity() * sizeof(std::int32_t);
        return bytes + history_.Bytes();
    }

    // The edges of every cell on the best loop found, 0 for the others.
    std::vector<unsigned> BestEdges() const
    {
        std::vector<unsigned> edges(static_cast<std::size_t>(model_.Count()), 0);
        edges[static_cast<std::size_t>(bestCell_)] = EdgeUp | EdgeLeft;
        std::uint32_t index = bestState_;
        for (int t = bestCell_; t-- > 0;) {
            const std::uint32_t back = history_.At(t)[index];
            edges[static_cast<std::size_t>(t)] = back & 15u;
            index = back >> 4;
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
        const int col = t % model_.Cols;
        const bool rowEnd = col == model_.Cols - 1;
        const TKey hereMask = PlugKey(077, col);

        std::uint32_t state = 0;
        const auto move = [&](TKey key, int value, unsigned edges) {
            if (rowEnd)
                key <<= PlugBits;
            moves_.push_back({key, state << 4 | edges, value});
        };
        const auto pass = [&](TKey base, unsigned plug, unsigned inEdge, unsigned outEdge, int value) {
            const unsigned edges = inEdge | outEdge;
            const bool flag = (plug & Flag) != 0;
            if (!ShapeAllowed(cell, edges, flag))
                return;
            const bool right = outEdge == EdgeRight;
            const int flagOut = FlagOut(cell, edges, flag, right ? cell.RightRed : cell.DownRed);
            if (flagOut < 0)
                return;
            const unsigned out = (plug & BracketMask) | (flagOut != 0 ? Flag : 0u);
            move(base | PlugKey(out, right ? col + 1 : col), value + cell.Weight, edges);
        };

        constexpr std::uint32_t Batch = 256;
        while (state < keys_.size()) {
            if (TimeIsUp())
                return false;
            moves_.clear();
            const std::uint32_t end = std::min<std::uint32_t>(state + Batch, static_cast<std::uint32_t>(keys_.size()));
            for (; state < end; ++state) {
                const TKey key = keys_[state];
                const int value = values_[state];
                const unsigned left = PlugAt(key, col);
                const unsigned up = PlugAt(key, col + 1);
                const TKey others = key & ~hereMask;
                if (left == NoPlug && up == NoPlug) {
                    if (!cell.House)
                        move(others, value, 0);
                    if (cell.CanRight && cell.CanDown && ShapeAllowed(cell, EdgeRight | EdgeDown, false))
                        move(others | PlugKey(Opens, col) | PlugKey(Closes, col + 1), value + cell.Weight,
                            EdgeRight | EdgeDown);
                } else if (left == NoPlug || up == NoPlug) {
                    const unsigned plug = left | up;
                    const unsigned inEdge = left != NoPlug ? EdgeLeft : EdgeUp;
                    if (cell.CanDown)
                        pass(others, plug, inEdge, EdgeDown, value);
                    if (cell.CanRight)
                        pass(others, plug, inEdge, EdgeRight, value);
                } else {
                    if (!ShapeAllowed(cell, EdgeUp | EdgeLeft, ((left | up) & Flag) != 0))
                        continue;
                    const unsigned l = left & BracketMask;
                    const unsigned u = up & BracketMask;
                    if (l == Opens && u == Closes) {
                        // The two ends of one path meet: the loop is done.
                        if (others == 0 && t >= model_.HouseIndex && value + cell.Weight > best_) {
                            best_ = value + cell.Weight;
                            bestCell_ = t;
                            bestState_ = state;
                            found_ = true;
                        }
                        continue;
                    }
                    TKey joined = others;
                    if (l == Opens && u == Opens)
                        joined = WithBracket(joined, PartnerRight(key, col + 1), Opens);
                    else if (l == Closes && u == Closes)
                        joined = WithBracket(joined, PartnerLeft(key, col), Closes);
                    move(joined, value + cell.Weight, EdgeUp | EdgeLeft);
                }
            }
            constexpr std::size_t Ahead = 8;
            for (std::size_t i = 0; i < moves_.size(); ++i) {
                if (i + Ahead < moves_.size())
                    table_.Prefetch(moves_[i + Ahead].Key);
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
        const int future = bound_.At(t + 1, m.Key);
        if (m.Value + future > best_)
            table_.Fill(bucket, {m.Key, m.Back, static_cast<std::int16_t>(m.Value), static_cast<std::int16_t>(future)});
    }

    bool TimeIsUp() const { return deadline_ && Clock::now() >= *deadline_; }

    const TModel& model_;
    const TFutureBound& bound_;
    std::optional<Clock::time_point> deadline_;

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
};

std::vector<TLoopCell> LoopFromEdges(const TSolveBoard& board, const std::vector<unsigned>& edges)
{
    const auto at = [&](int row, int col) { return edges[static_cast<std::size_t>((row - 1) * board.Cols + col - 1)]; };
    const int cellsOnLoop = static_cast<int>(std::count_if(edges.begin(), edges.end(), [](unsigned e) { return e != 0; }));
    std::vector<TLoopCell> loop{{board.HouseRow(), board.HouseCol()}};
    int row = board.HouseRow(), col = board.HouseCol();
    unsigned heading = at(row, col) & (0u - at(row, col));  // leave by the lowest edge
    do {
        row += heading == EdgeUp ? -1 : heading == EdgeDown ? 1 : 0;
        col += heading == EdgeLeft ? -1 : heading == EdgeRight ? 1 : 0;
        loop.push_back({row, col});
        const unsigned cameFrom = heading == EdgeUp ? EdgeDown : heading == EdgeDown ? EdgeUp
            : heading == EdgeLeft ? EdgeRight : EdgeLeft;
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

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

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
    if (board.Rows < 3 || board.Cols < 3 || board.Rows % 2 == 0 || board.Cols % 2 == 0
        || board.Rows > MaxSolveSide || board.Cols > MaxSolveSide)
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
    std::optional<Clock::time_point> deadline;
    if (options.TimeLimit > 0)
        deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.TimeLimit));

    // Out to the cell above the house and straight back: legal on every board, worth 1.
    TSolveResult result;
    result.Score = 1;
    result.Loop = {{board.HouseRow(), board.HouseCol()}, {board.HouseRow() - 1, board.HouseCol()},
        {board.HouseRow(), board.HouseCol()}};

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
    const TFutureBound bound(model, BoundBudget, [&] { return deadline && Clock::now() >= *deadline; });
    result.Stats.BoundSeconds = SecondsSince(start);
    if (bound.Done())
        result.Stats.Bound = std::max(bound.At(0, 0), result.Score);
    result.Stopped = bound.Done() ? TSolveStop::None : TSolveStop::TimeLimit;

    TFrontierSearch search(model, bound, deadline);
    // The quick pass, made wider while the loop it finds stays well below
    // the bound: on a board with few flowers many states look equally good.
    std::size_t width = options.BeamWidth;
    for (int round = 0; result.Stopped == TSolveStop::None && width != 0 && round < 3; ++round, width *= 4) {
        result.Stopped = search.Run(result.Score, width);
        if (search.Found()) {
            result.Score = search.BestScore();
            result.Loop = loopOf(search.BestEdges());
        }
        if (result.Score >= result.Stats.Bound - 2)
            break;
    }
    result.Stats.BeamScore = result.Score;
    result.Stats.BeamSeconds = SecondsSince(start) - result.Stats.BoundSeconds;

    // Exact passes, each finding the best loop above its floor or proving
    // there is none. The first ones look only just below the bound, where
    // few states qualify; the floor then drops, twice as far each time, but
    // never below the best loop known.
    int ceiling = result.Stats.Bound;
    for (int gap = 1; result.Stopped == TSolveStop::None && result.Score < ceiling; gap *= 2) {
        const int floor = std::max(result.Score, ceiling - gap);
        result.Stopped = search.Run(floor, 0);
        result.Stats.States += search.States();
        result.Stats.WidestLayer = std::max(result.Stats.WidestLayer, search.Widest());
        ++result.Stats.Passes;
        if (search.Found()) {
            result.Score = search.BestScore();
            result.Loop = loopOf(search.BestEdges());
            break;
        }
        ceiling = floor;
    }
    result.Stats.PeakBytes = bound.Bytes() + search.Bytes();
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
