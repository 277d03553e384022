// SPDX-License-Identifier: MIT
// The solver against loops whose best score is known without it.
//
// Small boards are checked against brute force: every simple cycle through
// the house is enumerated and scored by the evaluation's own rules, the best
// of them is the optimum. The small board is put into Field with its house on
// g7; the cells around it stay empty and are never visited, since the
// enumeration, like the solver, keeps to the small board. The rules only ever
// look at the cells of the loop, so a loop scores the same in the small board
// and in the 13 x 13 one. Every loop the solver returns is scored the same way,
// and so is every loop any of its passes hands over on the way.
#include "evaluation/evaluation.h"
#include "solve_checks.h"
#include "solve/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The best score of all loops through the house, each found in both directions.
class TEnumeration {
public:
    explicit TEnumeration(const TSolveBoard& board) : board_(board), taken_(board.Cells.size(), 0)
    {
        const TBoardOnField onField = OnField(board);
        path_.push_back({board.HouseRow(), board.HouseCol()});
        Extend();
    }

    int Best() const { return best_; }
    long Loops() const { return loops_; }

private:
    void Extend()
    {
        static constexpr int Steps[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
        const TLoopCell here = path_.back();
        for (const auto& step : Steps) {
            const TLoopCell next{here.Row + step[0], here.Col + step[1]};
            if (next.Row < 1 || next.Row > board_.Rows || next.Col < 1 || next.Col > board_.Cols)
                continue;
            if (next.Row == board_.HouseRow() && next.Col == board_.HouseCol()) {
                if (path_.size() >= 2)
                    Score();
                continue;
            }
            char& taken = taken_[static_cast<std::size_t>((next.Row - 1) * board_.Cols + next.Col - 1)];
            if (taken)
                continue;
            taken = 1;
            path_.push_back(next);
            Extend();
            path_.pop_back();
            taken = 0;
        }
    }

    // The route goes straight to the rules, past the reader.
    void Score()
    {
        RouteLen = 0;
        for (const TLoopCell& cell : path_)
            Route[++RouteLen] = {cell.Row + shift_.Rows, cell.Col + shift_.Cols, 0, ' '};
        Route[++RouteLen] = {HouseRow, HouseCol, 0, ' '};
        CheckRoute();
        best_ = std::max(best_, ScoreRoute());
        ++loops_;
    }

    const TSolveBoard& board_;
    std::vector<char> taken_;
    std::vector<TLoopCell> path_;
    TShift shift_ = FieldShift(board_);
    int best_ = 0;
    long loops_ = 0;
};


void ExpectOptimumMatchesEnumeration(const TSolveBoard& board)
{
    SCOPED_TRACE(Picture(board));
    const int best = TEnumeration(board).Best();
    // The exact passes must reach the best loop whatever the quick pass
    // found: with it wide, without it, and with it one state wide; meeting
    // in the middle or searching from the top alone.
    for (const bool bothWays : {true, false})
        for (const std::size_t beam : {std::size_t{3000}, std::size_t{0}, std::size_t{1}}) {
            SCOPED_TRACE("beam width " + std::to_string(beam) + (bothWays ? ", both ways" : ", from the top"));
            TSolveOptions options;
            options.BeamWidth = beam;
            options.BothWays = bothWays;
            options.OneWayStates = 0;  // both ends from the start
            const TSolveResult result = SolveChecked(board, options);
            EXPECT_TRUE(result.Optimal);
            EXPECT_EQ(result.Score, best);
        }
}

// Random boards of every small shape. 5 x 5 is where the flower rules reach
// across most of the board.
std::vector<TSolveBoard> SmallBoards()
{
    struct TSize {
        int Rows, Cols, Boards;
    };
    std::vector<TSolveBoard> boards;
    for (const TSize size :
        {TSize{3, 3, 20}, TSize{3, 5, 40}, TSize{5, 3, 40}, TSize{3, 9, 40}, TSize{9, 3, 40}, TSize{5, 5, 400}})
        for (int i = 0; i < size.Boards; i += SweepStep) {
            const auto seed = static_cast<unsigned>(1000 * size.Rows + 100 * size.Cols + i);
            const double flowers = 0.1 + 0.8 * (i % 9) / 8.0;
            const double redShare = (i / 9 % 5) / 4.0;
            boards.push_back(RandomBoard(size.Rows, size.Cols, seed, flowers, redShare));
        }
    return boards;
}

// Wide enough for long straight runs past flowers, yet few enough loops to enumerate.
std::vector<TSolveBoard> WiderBoards()
{
    std::vector<TSolveBoard> boards;
    for (unsigned seed = 1; seed <= 3; seed += SweepStep)
        boards.push_back(RandomBoard(5, 7, seed, 0.35, 0.6));
    for (unsigned seed = 4; seed <= 6; seed += SweepStep)
        boards.push_back(RandomBoard(7, 5, seed, 0.35, 0.6));
    return boards;
}


// Side by side, red flowers cannot help each other to a turn: a long straight
// run along the edge that would take in every cell must break up around them.
std::vector<TSolveBoard> RedSideBySideBoards()
{
    const std::vector<std::vector<std::string>> drawn = {
        {"  CC   ", "       ", "   H   ", "       ", "       "},
        {"       ", "       ", "   H   ", "       ", "C     P"},
        {"C    ", "C    ", "     ", "  H  ", "     ", "     ", "     "},
        {" CCC   ", "       ", "   H   ", "       ", "   CCC "},
        {"    C  ", "     C ", "C  H  C", "C      ", "   P   "},
    };
    std::vector<TSolveBoard> boards;
    for (std::size_t i = 0; i < drawn.size(); i += static_cast<std::size_t>(SweepStep == 1 ? 1 : 2))
        boards.push_back(DrawnBoard(drawn[i]));
    return boards;
}

TEST(SolveAgainstEnumeration, SmallBoards)
{
    for (const TSolveBoard& board : SmallBoards())
        ExpectOptimumMatchesEnumeration(board);
}

TEST(SolveAgainstEnumeration, WiderBoards)
{
    for (const TSolveBoard& board : WiderBoards())
        ExpectOptimumMatchesEnumeration(board);
}

TEST(SolveAgainstEnumeration, RedFlowersSideBySide)
{
    for (const TSolveBoard& board : RedSideBySideBoards())
        ExpectOptimumMatchesEnumeration(board);
}

// A bound table that outgrows its budget forgets flags, and a forgotten flag
// only ever opens ways: whatever the budget, the bound is never below the
// best loop, and the solve still proves that loop.
TEST(SolveAgainstEnumeration, TheBoundIsNeverBelowTheBestLoop)
{
    struct TBudget {
        const char* Name;
        std::size_t Bytes;
    };
    const TBudget budgets[] = {{"none", 0}, {"64 KiB", std::size_t{64} << 10}, {"default", DefaultBoundBudget}};
    std::vector<TSolveBoard> boards = SmallBoards();
    for (const auto& more : {WiderBoards(), RedSideBySideBoards()})
        boards.insert(boards.end(), more.begin(), more.end());
    for (const TSolveBoard& board : boards) {
        SCOPED_TRACE(Picture(board));
        const int best = TEnumeration(board).Best();
        for (const TBudget& budget : budgets) {
            SCOPED_TRACE(std::string("bound budget ") + budget.Name);
            TSolveOptions options;
            options.WholeBoundBudget = options.BoundBudget = budget.Bytes;
            // With no first pass and no room for the exact ones, the bound
            // stands on its own: no loop found lifts it.
            TSolveOptions boundAlone = options;
            boundAlone.BeamWidth = 0;
            boundAlone.MemoryBudget = 0;
            const TSolveResult stopped = SolveLoop(board, boundAlone);
            EXPECT_GE(stopped.Stats.Bound, best);

            const TSolveResult result = SolveChecked(board, options);
            EXPECT_TRUE(result.Optimal);
            EXPECT_EQ(result.Score, best);
            EXPECT_GE(result.Stats.Bound, best);
        }
    }
}

TEST(SolveAgainstEnumeration, EnumerationSeesEveryLoop)
{
    // Cycles through the centre of a 5 x 5 grid, each in both directions, and the three-entry loops.
    const TEnumeration enumeration(EmptySolveBoard(5, 5));
    EXPECT_EQ(enumeration.Loops(), 13640 + 4);
    EXPECT_EQ(enumeration.Best(), 23);
}

}  // namespace
