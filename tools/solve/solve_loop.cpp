// SPDX-License-Identifier: MIT
// A solve, step by step: one run goes through its phases in order, each
// reading and raising the best loop known, from the step out and back:
//
//  1. the bound: how much the cells to come can add to any frontier
//     (future_bound.h), and with it a limit on the whole board;
//  2. the quick pass: the exact search (frontier_search.h) keeping only the
//     few states per cell whose points and bound promise most,
//     which finds a good loop; pushed out where the rules let it grow
//     (loop_improve.h);
//  3. the exact passes, keeping every state whose promise beats a floor:
//     either one of them finds the best loop above its floor, or the last,
//     whose floor is the best loop known, shows that loop to be the best.
//     They search from the top and hand over to the search from both ends
//     (both_ways.h) when that takes too many states. When the loop known
//     reaches the bound itself, no exact pass is needed at all.
//
// The bound and the quick pass are never cut short by the time limit: they
// take little time, and without them a stopped solve would have nothing
// better to answer with than the step out and back. However short the limit,
// the answer is at least the loop the quick pass finds without one.
// Everything the solve holds in its tables counts against one memory budget
// (TSolveOptions::MemoryBudget); a search that would outgrow it stops, and the
// answer says the loop is not proven.
#include "solve/solver.h"

#include "solve/both_ways.h"
#include "solve/deadline.h"
#include "solve/frontier_search.h"
#include "solve/future_bound.h"
#include "solve/large_block.h"
#include "solve/loop_improve.h"
#include "solve/orientation.h"
#include "solve/tuning.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

using namespace frontier;

namespace {

// The bytes of one bound table: never so much of the memory budget that the search has no room.
TTableBudget TableBudget(const TSolveOptions& options)
{
    const std::size_t most = options.MemoryBudget / tuning::TableShare;
    return {std::min(options.WholeBoundBudget, most), std::min(options.BoundBudget, most)};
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
    TSolveRun(
        const TSolveBoard& board, const TSolveOptions& options, TClock::time_point start, const TDeadline& deadline)
        : board_(board), options_(options), start_(start), deadline_(deadline), turned_(Transposed(board)),
          onItsSide_(SolveOnItsSide(board, turned_)), work_(onItsSide_ ? turned_ : board), model_(work_)
    {
        // Out to the cell above the house and straight back: legal on every board, worth 1.
        result_.Score = 1;
        result_.Loop = {{board.HouseRow(), board.HouseCol()}, {board.HouseRow() - 1, board.HouseCol()},
            {board.HouseRow(), board.HouseCol()}};
    }

    void FindBound();
    void QuickPass();
    void ExactPasses();
    TSolveResult Finish();

private:
    bool Going() const { return result_.Stopped == TSolveStop::None; }

    void Watch(TSolvePass pass, const TSolveBoard& board, const std::vector<TLoopCell>& loop, int score) const
    {
        if (options_.WatchPasses)
            options_.WatchPasses(TPassLoop{pass, board, loop, score});
    }
    // Takes the loop a pass found on the board searched, pushed out, if it scores more than the loop known.
    void TakeFound(TSolvePass pass, int score, const std::vector<unsigned>& edges, const TDeadline& deadline);
    void TakeIfBetter(std::vector<TLoopCell> loop, const TDeadline& deadline);

    TExactPass ExactPass(int floor) { return both_ ? both_->Run(floor) : search_->RunExact(floor); }
    void HandOver();

    const TSolveBoard& board_;
    const TSolveOptions& options_;
    const TClock::time_point start_;
    const TDeadline deadline_;
    TSolveResult result_;
    const TSolveBoard turned_;
    const bool onItsSide_;
    const TSolveBoard& work_;  // the board searched: the given one, or turned_
    const TModel model_;
    std::optional<TFutureBound> bound_;
    // The search from the top, let go when the search from both ends takes over.
    std::optional<TFrontierSearch> search_;
    std::optional<TBothWays> both_;
};

void TSolveRun::TakeFound(TSolvePass pass, int score, const std::vector<unsigned>& edges, const TDeadline& deadline)
{
    std::vector<TLoopCell> loop = LoopFromEdges(work_, edges, onItsSide_);
    Watch(pass, board_, loop, score);
    TakeIfBetter(std::move(loop), deadline);
}

void TSolveRun::TakeIfBetter(std::vector<TLoopCell> loop, const TDeadline& deadline)
{
    loop = ImproveLoop(board_, std::move(loop), deadline);
    if (const int points = LoopScore(board_, loop); points > result_.Score) {
        result_.Score = points;
        result_.Loop = std::move(loop);
    }
}

void TSolveRun::FindBound()
{
    bound_.emplace(model_, TableBudget(options_), TDeadline{});  // never cut short (see above)
    result_.Stats.BoundSeconds = SecondsSince(start_);
    result_.Stats.Bound = bound_->At(0, 0);
    result_.Stats.Bound = std::max(result_.Stats.Bound, result_.Score);
    const std::size_t held = bound_->Bytes();
    search_.emplace(model_, *bound_, TDeadline{}, options_.MemoryBudget > held ? options_.MemoryBudget - held : 0);
}

// The states of most promise only, and the loop found pushed out where the
// rules let it grow. On a board dense with red flowers it may find no loop
// at all; a wider pass, and the exact passes after it, make up for that.
// Never cut short (see above).
void TSolveRun::QuickPass()
{
    const TDeadline none;
    if (options_.BeamWidth != 0 && Going()) {
        result_.Stopped = search_->Run(result_.Score, options_.BeamWidth);
        const bool found = search_->Found();
        if (found)
            TakeFound(TSolvePass::Quick, search_->BestScore(), search_->BestEdges(), none);
        // No loop at all: every way to close one ranked too low. The exact
        // passes would then start from nothing, and from so low a floor keep
        // many times the states; a wider pass mostly finds a good loop.
        if (!found && Going()) {
            result_.Stopped = search_->Run(result_.Score, options_.BeamWidth * tuning::RetryWidth);
            if (search_->Found())
                TakeFound(TSolvePass::Quick, search_->BestScore(), search_->BestEdges(), none);
        }
    }
    search_->SetDeadline(deadline_);
    result_.Stats.BeamScore = result_.Score;
    result_.Stats.BeamSeconds = SecondsSince(start_) - result_.Stats.BoundSeconds;
}

// Most boards are proven by the search from the top alone, and quicker so
// than by the search from both ends, which needs a second bound
// table; a board that takes more is handed over to that search when the
// search from the top alone passes OneWayStates.
void TSolveRun::HandOver()
{
    result_.Stats.PeakBytes = std::max(result_.Stats.PeakBytes, bound_->Bytes() + search_->Bytes());
    search_.reset();
    // Its tables are cut (see DefaultBoundBudget).
    const std::size_t cut = TableBudget(options_).Cut;
    both_.emplace(work_, model_, *bound_, deadline_, options_.MemoryBudget, TTableBudget{cut, cut});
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
            TakeFound(TSolvePass::UpsideDown, pass.Score, pass.Edges, deadline_);
    }
    result_.Stats.UpsideDownScore = result_.Score;
}

// Each exact pass finds the best loop above its floor or proves there is
// none. The first looks only just below the bound, where few states
// qualify, when the loop known is close to it (see LookBelowBound); the
// next keeps all that could beat the best loop known. (Floors dropping
// step by step from the bound cost more than they save: the loop found so
// far is mostly the best.)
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
    const TDeadline deadline(options.TimeLimit);
    TSolveRun run(board, options, start, deadline);
    run.FindBound();
    run.QuickPass();
    run.ExactPasses();
    return run.Finish();
}
