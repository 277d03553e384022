// SPDX-License-Identifier: MIT
// The solver stopped by its time limit or its memory budget: whenever it
// stops, it answers with a loop the rules score as it says.
#include "solve_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A limit that leaves time enough gives the answer found without a limit.
TEST(SolveTimeLimit, ALimitLongEnoughKeepsTheAnswer)
{
    const std::vector<TSolveBoard> boards{
        OwnSolveBoard(), RandomBoard(11, 9, 22, 0.5, 0.5), RandomBoard(BoardSize, BoardSize, 23, 0.3, 0.65)};
    for (const TSolveBoard& board : boards) {
        SCOPED_TRACE(Picture(board));
        const TSolveResult unlimited = SolveLoop(board);
        ASSERT_TRUE(unlimited.Optimal);
        TSolveOptions options;
        options.TimeLimit = 600;
        const TSolveResult result = SolveChecked(board, options);
        EXPECT_TRUE(result.Optimal);
        EXPECT_EQ(result.Stopped, TSolveStop::None);
        EXPECT_EQ(result.Score, unlimited.Score);
    }
}

TEST(SolveTimeLimit, ALimitBeyondReachIsNoLimit)
{
    for (const double limit : {1e10, 1e300, HUGE_VAL}) {
        SCOPED_TRACE(limit);
        TSolveOptions options;
        options.TimeLimit = limit;
        const TSolveResult result = SolveLoop(OwnSolveBoard(), options);
        EXPECT_TRUE(result.Optimal);
        EXPECT_EQ(result.Score, 228);
    }
}

// However short the limit, the first pass runs: on the own board it reaches
// the bound and so proves its loop; on the red lattice the loop is unproven.
TEST(SolveTimeLimit, GivesTheBestLoopSoFarUnproven)
{
    TSolveOptions options;
    options.TimeLimit = 1e-9;
    const TSolveResult own = SolveLoop(OwnSolveBoard(), options);
    EXPECT_TRUE(own.Optimal);
    EXPECT_EQ(own.Score, 228);
    FillField();
    EXPECT_EQ(EvaluateRouteText(LoopRouteText(own.Loop)), own.Score);

    const TSolveResult lattice = SolveChecked(EvenCellsRedLattice(), options);
    EXPECT_FALSE(lattice.Optimal);
    EXPECT_EQ(lattice.Stopped, TSolveStop::TimeLimit);
    EXPECT_GE(lattice.Score, 200);
}

// However little processor time a limit leaves, even none at all, the
// solve runs its first pass to the end and answers with at least its loop.
TEST(SolveTimeLimit, ALimitAlreadyPassedStillGetsTheFirstPassLoop)
{
    const std::vector<TSolveBoard> boards{OwnSolveBoard(), EvenCellsRedLattice(), ShiftedRedCheckerboard(4),
        RandomBoard(BoardSize, BoardSize, 24, 0.5, 0.65)};
    for (const TSolveBoard& board : boards) {
        SCOPED_TRACE(Picture(board));
        TSolveOptions options;
        options.TimeLimit = 1e-9;
        int firstPass = 0;
        options.WatchPasses = [&](const TPassLoop& found) {
            if (found.Pass == TSolvePass::Quick)
                firstPass = std::max(firstPass, found.Score);
            EXPECT_EQ(ScoreByRules(found.Board, found.Loop), found.Score) << PassName(found.Pass);
        };
        const TSolveResult result = SolveLoop(board, options);
        EXPECT_GT(firstPass, 1);
        EXPECT_GE(result.Score, firstPass);
        EXPECT_EQ(ScoreByRules(board, result.Loop), result.Score) << LoopRouteText(result.Loop);
        EXPECT_EQ(result.Optimal, result.Stopped == TSolveStop::None);
        EXPECT_GE(result.Stats.Bound, result.Score);
    }
}

// A memory budget too small for the proof stops the solve with its best
// loop, said to be unproven, never with a crash; the default proves it.
TEST(SolveWhenStopped, TheMemoryBudgetStopsTheSolveUnproven)
{
#ifdef LORVANE_SOLVE_SHORT_SWEEP
    const std::size_t Budgets[] = {0, 1, 4, 16};  // the full proof is too long for the sanitizers' run
#else
    const std::size_t Budgets[] = {0, 1, 4, 16, DefaultMemoryBudget >> 20};
#endif
    struct TCase {
        const char* Name;
        TSolveBoard Board;
        int Best;
    };
    const TCase cases[] = {
        {"red lattice", EvenCellsRedLattice(), 217}, {"shifted checkerboard", ShiftedRedCheckerboard(4), 211}};
    for (const TCase& c : cases)
        for (const std::size_t mebibytes : Budgets) {
            SCOPED_TRACE(std::string(c.Name) + ", " + std::to_string(mebibytes) + " MiB");
            TSolveOptions options;
            options.MemoryBudget = std::size_t{mebibytes} << 20;
            const TSolveResult result = SolveChecked(c.Board, options);
            EXPECT_EQ(result.Optimal, result.Stopped == TSolveStop::None);
            if (options.MemoryBudget >= DefaultMemoryBudget) {
                EXPECT_TRUE(result.Optimal);
            } else if (mebibytes <= 4) {
                EXPECT_FALSE(result.Optimal);  // far too little for either proof
            }
            if (result.Optimal) {
                EXPECT_EQ(result.Score, c.Best);
            } else {
                EXPECT_EQ(result.Stopped, TSolveStop::MemoryLimit);
            }
            EXPECT_LE(result.Score, c.Best);
            EXPECT_GE(result.Stats.Bound, c.Best);
        }
}

TEST(SolveWhenStopped, TheRedLatticeStillGetsAGoodLoop)
{
    const TSolveBoard board = EvenCellsRedLattice();
    TSolveOptions options;
    options.MemoryBudget = std::size_t{8} << 20;  // stops the exact passes early, whatever the machine's speed
    const TSolveResult result = SolveChecked(board, options);
    EXPECT_FALSE(result.Optimal);
    EXPECT_EQ(result.Stopped, TSolveStop::MemoryLimit);
    EXPECT_GE(result.Score, 200);
    EXPECT_GE(result.Stats.Bound, 217);  // the best loop, which the full solve proves
}

// Each width of the first pass, none included, must give loops the rules
// score as the solver says, however early the memory budget stops the solve.
TEST(SolveWhenStopped, EveryWidthOfTheFirstPassGivesALegalLoop)
{
    const std::vector<TSolveBoard> boards{EvenCellsRedLattice(), OwnSolveBoard(),
        RandomBoard(BoardSize, BoardSize, 21, 0.3, 0.65), RandomBoard(11, 9, 22, 0.5, 0.5)};
    for (const std::size_t beam : {std::size_t{0}, std::size_t{10}, std::size_t{50}, DefaultBeamWidth})
        for (const TSolveBoard& board : boards) {
            SCOPED_TRACE("width " + std::to_string(beam) + "\n" + Picture(board));
            TSolveOptions options;
            options.BeamWidth = beam;
            options.MemoryBudget = std::size_t{4} << 20;
            const TSolveResult result = SolveChecked(board, options);
            EXPECT_GE(result.Stats.Bound, result.Score);
        }
}

}  // namespace
