// SPDX-License-Identifier: MIT
// A solve, step by step. A first round under a time limit may answer on its
// own; otherwise one run goes through its phases in order, each reading and
// raising the best loop known:
//
//  1. the bound: how much the cells to come can add to any frontier
//     (future_bound.h), and with it a limit on the whole board;
//  2. the quick pass: the exact search (frontier_search.h) keeping only the
//     thousand or so states per cell whose points and bound promise most,
//     which finds a good loop; pushed out where the rules let it grow
//     (loop_improve.h);
//  3. optional steps that seldom pay for themselves (see TSolveOptions): a
//     seed from the inner board, bands, and a wider pass;
//  4. the exact passes, keeping every state whose promise beats a floor:
//     either one of them finds the best loop above its floor, or the last,
//     whose floor is the best loop known, shows that loop to be the best.
//     They search from the top and hand over to the search from both ends
//     (both_ways.h) when that takes too many states. When the loop known
//     reaches the bound itself, no exact pass is needed at all.
#include "solver.h"

#include "both_ways.h"
#include "deadline.h"
#include "frontier_search.h"
#include "future_bound.h"
#include "large_block.h"
#include "loop_improve.h"
#include "orientation.h"
#include "tuning.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>

using namespace frontier;

namespace {

// What the first round leaves: the answer when it ends the solve, otherwise
// the loop it found (or the step out and back) and its limit on the board.
struct TFirstRound {
    bool Ends = false;
    TSolveResult Result;
    int Bound = -1;
};

// Under a time limit, the full bound table alone may take much of it (a
// tenth of a second on a lattice of red flowers). A first round with a
// small table, which forgets most flags and is ready at once, finds a loop
// nearly as good as the full round does; the full round then goes on from
// that loop. Only a time limit calls for it: without one the full round
// finds as good a loop anyway, a little later.
TFirstRound QuickFirstRound(const TSolveBoard& board, const TSolveOptions& options, const TDeadline& deadline)
{
    // Out to the cell above the house and straight back: legal on every board, worth 1.
    TFirstRound first;
    TSolveResult& result = first.Result;
    result.Score = 1;
    result.Loop = {{board.HouseRow(), board.HouseCol()}, {board.HouseRow() - 1, board.HouseCol()},
        {board.HouseRow(), board.HouseCol()}};
    if (!deadline.Limited() || !options.QuickFirst || options.BoundBudget <= tuning::QuickBoundBudget)
        return first;

    TSolveOptions quickOptions = options;
    quickOptions.QuickFirst = false;
    quickOptions.BoundBudget = tuning::QuickBoundBudget;
    quickOptions.TimeLimit =
        options.TimeLimit <= tuning::QuickOnly
            ? options.TimeLimit
            : std::max(std::min(options.TimeLimit * tuning::QuickShare, tuning::QuickSeconds), 1e-9);
    TSolveResult quick = SolveLoop(board, quickOptions);
    // Proven, or no time left for the full round (whose table alone takes a while to set up).
    if (quick.Optimal || deadline.Passed()) {
        if (!quick.Optimal && LoopScore(board, quick.Loop) != quick.Score) {
            quick.Score = result.Score;
            quick.Loop = result.Loop;
        }
        first.Ends = true;
        first.Result = std::move(quick);
        return first;
    }
    if (LoopScore(board, quick.Loop) == quick.Score && quick.Score > result.Score) {
        result.Score = quick.Score;
        result.Loop = std::move(quick.Loop);
    }
    first.Bound = quick.Stats.Bound;
    return first;
}

// The rules look the same along rows and columns, so the board may as well
// be solved on its side when that is where the red rule carries much less
// from row to row (as with red flowers lined up along the rows).
bool SolveOnItsSide(const TSolveBoard& board, const TSolveBoard& turned)
{
    return 2 * TFutureBound::FullSize(TModel(turned)) < TFutureBound::FullSize(TModel(board));
}

// What every phase of a solve shares: the board as given and as searched,
// the deadline, the search and its bound, and the result so far.
class TSolveRun {
public:
    TSolveRun(const TSolveBoard& board, const TSolveOptions& options, TClock::time_point start,
        const TDeadline& deadline, TFirstRound first)
        : board_(board), options_(options), start_(start), deadline_(deadline), result_(std::move(first.Result)),
          quickBound_(first.Bound), turned_(Transposed(board)), onItsSide_(SolveOnItsSide(board, turned_)),
          work_(onItsSide_ ? turned_ : board), model_(work_)
    {
    }

    void FindBound();
    void QuickPass();
    void SeedFromInside();
    void ImproveInBands();
    void WidePass();
    void ExactPasses();
    TSolveResult Finish();

private:
    bool Going() const { return result_.Stopped == TSolveStop::None; }
    // The loop known is near enough the bound for the steps before the exact passes to stop.
    bool GoodEnough() const { return result_.Score >= result_.Stats.Bound - tuning::BeamGoodEnough; }

    void Watch(TSolvePass pass, const TSolveBoard& board, const std::vector<TLoopCell>& loop, int score) const
    {
        if (options_.WatchPasses)
            options_.WatchPasses(TPassLoop{pass, board, loop, score});
    }
    // Takes the loop a pass found on the board searched, pushed out, if it scores more than the loop known.
    void TakeFound(TSolvePass pass, int score, const std::vector<unsigned>& edges);
    void TakeIfBetter(std::vector<TLoopCell> loop);

    bool BandPass(bool rows, int first, int size);
    TExactPass ExactPass(int floor) { return both_ ? both_->Run(floor) : search_->RunExact(floor); }
    void HandOver();

    const TSolveBoard& board_;
    const TSolveOptions& options_;
    const TClock::time_point start_;
    const TDeadline deadline_;
    TSolveResult result_;
    const int quickBound_;  // the first round's limit on the board, or -1
    const TSolveBoard turned_;
    const bool onItsSide_;
    const TSolveBoard& work_;  // the board searched: the given one, or turned_
    const TModel model_;
    std::optional<TFutureBound> bound_;
    // The search from the top, let go when the search from both ends takes over.
    std::optional<TFrontierSearch> search_;
    std::optional<TBothWays> both_;
    std::vector<unsigned> forced_;  // the band pass's cells
};

void TSolveRun::TakeFound(TSolvePass pass, int score, const std::vector<unsigned>& edges)
{
    std::vector<TLoopCell> loop = LoopFromEdges(work_, edges, onItsSide_);
    Watch(pass, board_, loop, score);
    TakeIfBetter(std::move(loop));
}

void TSolveRun::TakeIfBetter(std::vector<TLoopCell> loop)
{
    loop = ImproveLoop(board_, std::move(loop), deadline_);
    if (const int points = LoopScore(board_, loop); points > result_.Score) {
        result_.Score = points;
        result_.Loop = std::move(loop);
    }
}

void TSolveRun::FindBound()
{
    bound_.emplace(model_, options_.BoundBudget, deadline_);
    result_.Stats.BoundSeconds = SecondsSince(start_);
    // Without the table, every cell's points are still a limit.
    result_.Stats.Bound = bound_->Done() ? bound_->At(0, 0) : model_.Points();
    if (quickBound_ >= 0)
        result_.Stats.Bound = std::min(result_.Stats.Bound, quickBound_);
    result_.Stats.Bound = std::max(result_.Stats.Bound, result_.Score);
    result_.Stopped = bound_->Done() ? TSolveStop::None : TSolveStop::TimeLimit;
    search_.emplace(model_, *bound_, deadline_, options_.MemoryBudget);
}

// The states of most promise only, and the loop found pushed out where the
// rules let it grow. On a board dense with red flowers it may find no loop
// at all; the steps after it make up for that. (Wider passes were tried
// here and cost more than the bands.)
void TSolveRun::QuickPass()
{
    if (options_.BeamWidth != 0 && Going()) {
        result_.Stopped = search_->Run(result_.Score, options_.BeamWidth);
        if (search_->Found())
            TakeFound(TSolvePass::Quick, search_->BestScore(), search_->BestEdges());
        // No loop at all: every way to close one ranked too low. The exact
        // passes would then start from nothing (on a board the hill climb
        // found, five million states instead of half a million); a wider
        // pass mostly finds a good loop.
        if (result_.Score <= 1 && Going()) {
            result_.Stopped = search_->Run(result_.Score, options_.BeamWidth * tuning::RetryWidth);
            if (search_->Found())
                TakeFound(TSolvePass::Quick, search_->BestScore(), search_->BestEdges());
        }
    }
    result_.Stats.BeamScore = result_.Score;
    result_.Stats.BeamSeconds = SecondsSince(start_) - result_.Stats.BoundSeconds;
}

// A first loop from the board without its outer ring, solved the same way
// within a short time of its own and then pushed out where the rules let it
// grow. The inner board is easier, and its loop is legal here as it stands,
// since the rules only ever look at the cells of the loop. This is what a
// stopped search falls back on when the quick pass finds little, as on
// boards crowded with red flowers.
void TSolveRun::SeedFromInside()
{
    if (!options_.SeedFromInside || board_.Rows < tuning::MinSeededSide || board_.Cols < tuning::MinSeededSide ||
        !Going() || GoodEnough())
        return;
    TSolveBoard inner = EmptySolveBoard(board_.Rows - 2, board_.Cols - 2);
    for (int row = 1; row <= inner.Rows; ++row)
        for (int col = 1; col <= inner.Cols; ++col)
            inner.At(row, col) = board_.At(row + 1, col + 1);
    TSolveOptions innerOptions = options_;
    innerOptions.QuickFirst = false;
    innerOptions.MemoryBudget = tuning::SeedMemoryBudget;
    innerOptions.BoundBudget = tuning::SeedBoundBudget;
    innerOptions.TimeLimit =
        deadline_.Limited() ? std::max(std::min(tuning::SeedSeconds, deadline_.SecondsLeft() * tuning::SeedShare), 1e-9)
                            : tuning::SeedSeconds;
    TSolveResult seed = SolveLoop(inner, innerOptions);
    for (TLoopCell& cell : seed.Loop) {
        ++cell.Row;
        ++cell.Col;
    }
    Watch(TSolvePass::Seed, board_, seed.Loop, seed.Score);
    TakeIfBetter(std::move(seed.Loop));
    result_.Stats.SeedScore = result_.Score;
}

// The best loop that keeps every cell outside a band of rows (or of columns)
// as it is, found by the exact search itself, which has few states to keep
// when most cells have one shape only. Says whether it found a better loop.
bool TSolveRun::BandPass(bool rows, int first, int size)
{
    forced_ = EdgesOfLoop(work_, result_.Loop, onItsSide_);
    for (int row = 0; row < work_.Rows; ++row)
        for (int col = 0; col < work_.Cols; ++col) {
            const int at = rows ? row : col;
            if (at >= first && at < first + size)
                forced_[static_cast<std::size_t>(row * work_.Cols + col)] = AnyEdges;
        }
    search_->Restrict(&forced_);
    const TSolveStop stop = search_->Run(result_.Score, 0);
    search_->Restrict(nullptr);
    if (stop == TSolveStop::TimeLimit)
        result_.Stopped = stop;
    if (stop == TSolveStop::None && search_->Found()) {
        const int before = result_.Score;
        TakeFound(TSolvePass::Band, search_->BestScore(), search_->BestEdges());
        return result_.Score > before;
    }
    return false;
}

// Every band is tried, and a sweep of bands of one side goes on while it finds better loops.
void TSolveRun::ImproveInBands()
{
    const std::size_t sides = deadline_.Limited() ? std::size(tuning::BandSides) : tuning::UnlimitedBandSides;
    for (const int band : std::span(tuning::BandSides).first(sides)) {
        // The score each band was last tried at, bands of rows first, then of
        // columns: a band that found nothing better for a loop finds nothing
        // for it again, and every change raises the score.
        std::vector<int> triedAt(static_cast<std::size_t>(work_.Rows + work_.Cols), -1);
        for (bool better = options_.ImproveInBands; better;) {
            better = false;
            for (const bool rows : {true, false}) {
                const int side = rows ? work_.Rows : work_.Cols;
                for (int first = 0; first + band - 1 < side; ++first) {
                    if (!Going() || GoodEnough())
                        break;
                    int& tried = triedAt[static_cast<std::size_t>(rows ? first : work_.Rows + first)];
                    if (tried == result_.Score)
                        continue;
                    tried = result_.Score;
                    better = BandPass(rows, first, band) || better;
                }
            }
        }
    }
    result_.Stats.BandScore = result_.Score;
    result_.Stats.BandSeconds =
        SecondsSince(start_) - result_.Stats.BoundSeconds - result_.Stats.BeamSeconds;  // the seed's too
}

// Bands only ever change a loop a little; when they stall well below the
// bound, a wider pass, kept above the loop known, often finds the best loop
// outright (it does on the hardest boards the climb found), which also lifts
// the floor of the exact passes. On a lattice of red flowers it finds
// nothing, and costs a tenth of a second.
void TSolveRun::WidePass()
{
    const double wideStart = SecondsSince(start_);
    if (options_.WideBeamWidth != 0 && Going() && !GoodEnough()) {
        const TSolveStop stop = search_->Run(result_.Score, options_.WideBeamWidth);
        if (stop == TSolveStop::TimeLimit)
            result_.Stopped = stop;
        if (search_->Found())
            TakeFound(TSolvePass::Wide, search_->BestScore(), search_->BestEdges());
    }
    result_.Stats.WideBeamScore = result_.Score;
    result_.Stats.WideBeamSeconds = SecondsSince(start_) - wideStart;
}

// Most boards are proven by a few ten thousand states from the top, and
// quicker so than by the search from both ends, which needs a second bound
// table; a board that takes more is handed over to that search when the
// search from the top alone passes OneWayStates.
void TSolveRun::HandOver()
{
    result_.Stats.PeakBytes = std::max(result_.Stats.PeakBytes, bound_->Bytes() + search_->Bytes());
    search_.reset();
    both_.emplace(work_, model_, *bound_, deadline_, options_.MemoryBudget, options_.BoundBudget);
    if (!both_->Ready()) {
        result_.Stopped = TSolveStop::TimeLimit;
        return;
    }
    // The first pass again, upside down: a pass ranks states by what their
    // rows so far hold, and a good loop whose first rows look poor from the
    // top often looks well from the bottom.
    for (const std::size_t width : {options_.BeamWidth, options_.BeamWidth * tuning::RetryWidth}) {
        if (width == 0 || !Going() || result_.Score >= result_.Stats.Bound ||
            (width != options_.BeamWidth && result_.Score > 1))
            break;
        const TExactPass pass = both_->UpsideDownPass(result_.Score, width);
        result_.Stopped = pass.Stop;
        if (pass.Found)
            TakeFound(TSolvePass::UpsideDown, pass.Score, pass.Edges);
    }
    result_.Stats.UpsideDownScore = result_.Score;
}

// Each exact pass finds the best loop above its floor or proves there is
// none. The first looks only just below the bound, where few states
// qualify, when the loop known is close to it (see LookBelowBound); the
// next keeps all that could beat the best loop known. (Floors dropping
// twice as far each time cost half as much again on the hardest boards:
// the loop found so far is mostly the best.)
void TSolveRun::ExactPasses()
{
    result_.Stats.PeakBytes = bound_->Bytes() + search_->Bytes();
    int ceiling = result_.Stats.Bound;
    if (options_.BothWays)
        search_->LimitStates(options_.OneWayStates);
    bool first = result_.Score >= ceiling - tuning::LookBelowBound;
    while (Going() && result_.Score < ceiling) {
        const int floor = first ? std::max(result_.Score, ceiling - 1) : result_.Score;
        const TExactPass pass = ExactPass(floor);
        result_.Stats.States += pass.States;
        result_.Stats.WidestLayer = std::max(result_.Stats.WidestLayer, pass.Widest);
        ++result_.Stats.Passes;
        if (pass.TooMany) {
            HandOver();
            first = result_.Score >= ceiling - tuning::LookBelowBound;
            continue;
        }
        result_.Stopped = pass.Stop;
        if (pass.Stop == TSolveStop::None && pass.Found) {
            result_.Score = pass.Score;
            result_.Loop = LoopFromEdges(work_, pass.Edges, onItsSide_);
            Watch(TSolvePass::Exact, board_, result_.Loop, result_.Score);
            break;
        }
        ceiling = floor;
        first = false;
    }
    result_.Stats.PeakBytes =
        std::max(result_.Stats.PeakBytes, both_ ? both_->Bytes() : bound_->Bytes() + search_->Bytes());
}

TSolveResult TSolveRun::Finish()
{
    result_.Optimal = result_.Stopped == TSolveStop::None;
    result_.Seconds = SecondsSince(start_);
    return std::move(result_);
}

}  // namespace

TSolveResult SolveLoop(const TSolveBoard& board, const TSolveOptions& options)
{
    if (const std::string problem = SolveBoardProblem(board); !problem.empty())
        throw std::invalid_argument(problem);
    const TClock::time_point start = TClock::now();
    const TBlockReuse reuse;
    const TDeadline deadline(start, options.TimeLimit);
    TFirstRound first = QuickFirstRound(board, options, deadline);
    if (first.Ends) {
        first.Result.Seconds = SecondsSince(start);
        return std::move(first.Result);
    }
    TSolveRun run(board, options, start, deadline, std::move(first));
    run.FindBound();
    run.QuickPass();
    run.SeedFromInside();
    run.ImproveInBands();
    run.WidePass();
    run.ExactPasses();
    return run.Finish();
}
