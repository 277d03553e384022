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
#include "evaluation.h"
#include "deadline.h"
#include "loop_improve.h"
#include "solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Under the sanitizers only every tenth board of a sweep is checked (against
// brute force, or turned and mirrored), and one board of each shape where the
// enumeration is long.
#ifdef LORVANE_SOLVE_SHORT_SWEEP
constexpr int SweepStep = 10;
#else
constexpr int SweepStep = 1;
#endif

struct TShift {
    int Rows, Cols;
};

// How far the board's cells move to stand on Field, its house on g7.
TShift FieldShift(const TSolveBoard& board) { return {HouseRow - board.HouseRow(), HouseCol - board.HouseCol()}; }

int ScoreByRules(const TSolveBoard& board, const std::vector<TLoopCell>& loop)
{
    const TShift shift = FieldShift(board);
    const TBoardOnField onField = OnField(board);
    return EvaluateRouteText(LoopRouteText(loop, shift.Rows, shift.Cols));
}

const char* PassName(TSolvePass pass)
{
    switch (pass) {
    case TSolvePass::Quick: return "quick pass";
    case TSolvePass::Seed: return "seed";
    case TSolvePass::Band: return "band";
    case TSolvePass::Wide: return "wide pass";
    case TSolvePass::UpsideDown: return "upside-down pass";
    case TSolvePass::Exact: return "exact pass";
    }
    return "?";
}

// Solves with every loop a pass hands over checked on the way: the reader
// takes it whole, and the rules give it the score the pass claims. So does
// the loop of the answer.
TSolveResult SolveChecked(const TSolveBoard& board, TSolveOptions options = {})
{
    options.WatchPasses = [](const TPassLoop& found) {
        EXPECT_GT(found.Score, 0) << PassName(found.Pass);
        EXPECT_EQ(ScoreByRules(found.Board, found.Loop), found.Score)
            << PassName(found.Pass) << ": " << LoopRouteText(found.Loop);
    };
    const TSolveResult result = SolveLoop(board, options);
    EXPECT_EQ(ScoreByRules(board, result.Loop), result.Score) << LoopRouteText(result.Loop);
    return result;
}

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

std::string Picture(const TSolveBoard& board)
{
    std::string text;
    for (int row = 1; row <= board.Rows; ++row) {
        text += '|';
        for (int col = 1; col <= board.Cols; ++col)
            text += board.At(row, col);
        text += "|\n";
    }
    return text;
}

// Flowers at random, the house's neighbours kept empty.
TSolveBoard RandomBoard(int rows, int cols, unsigned seed, double flowers, double redShare)
{
    TSolveBoard board = EmptySolveBoard(rows, cols);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int row = 1; row <= rows; ++row)
        for (int col = 1; col <= cols; ++col) {
            if (std::abs(row - board.HouseRow()) + std::abs(col - board.HouseCol()) <= 1)
                continue;
            if (unit(random) < flowers)
                board.At(row, col) = unit(random) < redShare ? RedFlower : BlueFlower;
        }
    return board;
}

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

// About half a million loops each: wide enough for long straight runs past flowers.
std::vector<TSolveBoard> WiderBoards()
{
    std::vector<TSolveBoard> boards;
    for (unsigned seed = 1; seed <= 3; seed += SweepStep)
        boards.push_back(RandomBoard(5, 7, seed, 0.35, 0.6));
    for (unsigned seed = 4; seed <= 6; seed += SweepStep)
        boards.push_back(RandomBoard(7, 5, seed, 0.35, 0.6));
    return boards;
}

// A board drawn row by row.
TSolveBoard DrawnBoard(const std::vector<std::string>& rows)
{
    TSolveBoard board{static_cast<int>(rows.size()), static_cast<int>(rows[0].size()), {}};
    for (const std::string& row : rows)
        board.Cells.insert(board.Cells.end(), row.begin(), row.end());
    return board;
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
            options.BoundBudget = budget.Bytes;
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

// A 13 x 13 board that is all `wall` outside the given block around the house.
TSolveBoard WalledBoard(int blockRows, int blockCols, char wall)
{
    TSolveBoard board = EmptySolveBoard(BoardSize, BoardSize);
    for (int row = 1; row <= BoardSize; ++row)
        for (int col = 1; col <= BoardSize; ++col)
            if (2 * std::abs(row - HouseRow) >= blockRows || 2 * std::abs(col - HouseCol) >= blockCols)
                board.At(row, col) = wall;
    return board;
}

TEST(SolveKnownShapes, EmptyBoardVisitsAllButOneCell)
{
    const TSolveBoard board = EmptySolveBoard(BoardSize, BoardSize);
    const TSolveResult result = SolveChecked(board);
    EXPECT_TRUE(result.Optimal);
    EXPECT_EQ(result.Score, 167);
    EXPECT_EQ(result.Loop.size(), 168u + 1);
}

// A loop cannot enter a wall of red flowers: the first red cell goes straight
// on into a second, which has red cells going straight on either side of it.
// Nor a wall of blue ones: the first blue cell turns into another blue cell,
// which would have to go straight. So the best loop is the longest cycle
// through the middle of the block, which in a block of odd sides leaves out
// one corner.
TEST(SolveKnownShapes, WallsOfFlowersKeepTheLoopInItsBlock)
{
    struct TCase {
        int Rows, Cols;
        char Wall;
        int Cells;
    };
    for (const TCase c : {TCase{3, 3, RedFlower, 8}, TCase{5, 5, RedFlower, 24}, TCase{7, 7, BlueFlower, 48},
             TCase{3, 7, BlueFlower, 20}, TCase{7, 5, RedFlower, 34}}) {
        SCOPED_TRACE(std::to_string(c.Rows) + " x " + std::to_string(c.Cols) + " block, wall " + c.Wall);
        const TSolveBoard board = WalledBoard(c.Rows, c.Cols, c.Wall);
        const TSolveResult result = SolveChecked(board);
        EXPECT_TRUE(result.Optimal);
        EXPECT_EQ(result.Score, c.Cells - 1);
        EXPECT_EQ(static_cast<int>(result.Loop.size()), c.Cells + 1);
        for (const TLoopCell& cell : result.Loop)
            EXPECT_EQ(board.At(cell.Row, cell.Col) == EmptyCell || board.At(cell.Row, cell.Col) == House, true);
    }
}

// The search from both ends meets between rows 6 and 7; the loop may cross
// there many times, once, or (with the house in row 7) not at all. Whatever
// the board, it must find what the search from the top alone finds.
TEST(SolveBothWays, MeetsWithTheAnswerOfTheSearchFromTheTop)
{
    // Two rows of blue flowers, which no loop can cross, keep the loop to one side of the middle.
    const auto blueRows = [](int first) {
        TSolveBoard board = EmptySolveBoard(BoardSize, BoardSize);
        for (const int row : {first, first + 1})
            for (int col = 1; col <= BoardSize; ++col)
                if (std::abs(row - HouseRow) + std::abs(col - HouseCol) > 1)
                    board.At(row, col) = BlueFlower;
        return board;
    };
    std::vector<TSolveBoard> boards{
        blueRows(5), blueRows(8), OwnSolveBoard(), RandomBoard(7, 7, 31, 0.6, 0.7), RandomBoard(9, 11, 32, 0.4, 0.5)};
    for (int i = 0; i < 10; i += SweepStep == 1 ? 1 : 5)
        boards.push_back(RandomBoard(BoardSize, BoardSize, 40 + static_cast<unsigned>(i), 0.1 * (i + 0.5), 0.65));
    for (const TSolveBoard& board : boards) {
        SCOPED_TRACE(Picture(board));
        TSolveOptions fromTheTop;
        fromTheTop.BothWays = false;
        const TSolveResult expected = SolveLoop(board, fromTheTop);
        TSolveOptions bothEnds;
        bothEnds.OneWayStates = 0;
        const TSolveResult result = SolveChecked(board, bothEnds);
        EXPECT_TRUE(expected.Optimal);
        EXPECT_TRUE(result.Optimal);
        EXPECT_EQ(result.Score, expected.Score);
        EXPECT_EQ(LoopScore(board, result.Loop), result.Score) << LoopRouteText(result.Loop);
    }
}

TEST(SolveKnownShapes, OnlyTheStepOutAndBackWhenRedFlowersCloseIn)
{
    TSolveBoard board = WalledBoard(1, 1, RedFlower);
    for (const TLoopCell next : {TLoopCell{6, 7}, TLoopCell{8, 7}, TLoopCell{7, 6}, TLoopCell{7, 8}})
        board.At(next.Row, next.Col) = EmptyCell;
    const TSolveResult result = SolveChecked(board);
    EXPECT_TRUE(result.Optimal);
    EXPECT_EQ(result.Score, 1);
    EXPECT_EQ(LoopRouteText(result.Loop), "g7, f7, g7");
}

TEST(SolveKnownShapes, OwnBoard)
{
    const TSolveBoard board = OwnSolveBoard();
    const TSolveResult result = SolveLoop(board);
    EXPECT_TRUE(result.Optimal);
    EXPECT_EQ(result.Score, 228);
    FillField();
    EXPECT_EQ(EvaluateRouteText(LoopRouteText(result.Loop)), 228);
}

// The search takes the cells in one order, row by row, and carries the red
// rule across the frontier one way; the rules have no such direction. Turned
// or mirrored, a board must have the same best score.
TEST(SolveSymmetry, TurnedAndMirroredBoardsScoreTheSame)
{
    const auto image = [](const TSolveBoard& board, int symmetry) {
        TSolveBoard turned = board;
        const int n = board.Rows;
        for (int row = 1; row <= n; ++row)
            for (int col = 1; col <= n; ++col) {
                int r = symmetry & 4 ? col : row, c = symmetry & 4 ? row : col;
                r = symmetry & 1 ? n + 1 - r : r;
                c = symmetry & 2 ? n + 1 - c : c;
                turned.At(r, c) = board.At(row, col);
            }
        return turned;
    };
    std::vector<TSolveBoard> boards{OwnSolveBoard()};
    for (unsigned seed = 11; seed <= 12; seed += SweepStep)
        boards.push_back(RandomBoard(BoardSize, BoardSize, seed, 0.25, 0.65));
    // Rows of red flowers: the solver turns this board on its side, and its turned images not.
    TSolveBoard rows = EmptySolveBoard(BoardSize, BoardSize);
    for (int row = 2; row <= BoardSize; row += 2)
        for (int col = 1; col <= BoardSize; ++col)
            if (std::abs(row - HouseRow) + std::abs(col - HouseCol) > 1)
                rows.At(row, col) = RedFlower;
    boards.push_back(rows);
    for (const TSolveBoard& board : boards) {
        SCOPED_TRACE(Picture(board));
        const int score = SolveLoop(board).Score;
        // Under the short sweep: a mirror and the two diagonal mirrors.
        for (int symmetry = 1; symmetry < 8; symmetry += SweepStep == 1 ? 1 : 3) {
            SCOPED_TRACE("symmetry " + std::to_string(symmetry));
            const TSolveBoard turned = image(board, symmetry);
            const TSolveResult result = SolveChecked(turned);
            EXPECT_TRUE(result.Optimal);
            EXPECT_EQ(result.Score, score);
        }
    }
}

TEST(SolveTimeLimit, GivesTheBestLoopSoFarUnproven)
{
    const TSolveBoard board = OwnSolveBoard();
    TSolveOptions options;
    options.TimeLimit = 1e-9;
    const TSolveResult result = SolveLoop(board, options);
    EXPECT_FALSE(result.Optimal);
    EXPECT_GE(result.Score, 1);
    FillField();
    EXPECT_EQ(EvaluateRouteText(LoopRouteText(result.Loop)), result.Score);
}

// Under a time limit a first round with a small bound table goes ahead; it
// proves easy boards by itself, and the full round takes over from its loop
// on the others. Either way the answer is the one found without a limit.
TEST(SolveTimeLimit, TheQuickFirstRoundKeepsTheAnswer)
{
    const std::vector<TSolveBoard> boards{
        OwnSolveBoard(), RandomBoard(11, 9, 22, 0.5, 0.5), RandomBoard(BoardSize, BoardSize, 23, 0.3, 0.65)};
    for (const TSolveBoard& board : boards) {
        const TSolveResult unlimited = SolveLoop(board);
        ASSERT_TRUE(unlimited.Optimal);
        for (const bool quick : {true, false}) {
            SCOPED_TRACE(std::string(quick ? "quick first\n" : "full only\n") + Picture(board));
            TSolveOptions options;
            options.TimeLimit = 600;
            options.QuickFirst = quick;
            const TSolveResult result = SolveChecked(board, options);
            EXPECT_TRUE(result.Optimal);
            EXPECT_EQ(result.Stopped, TSolveStop::None);
            EXPECT_EQ(result.Score, unlimited.Score);
        }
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

// Red flowers on every cell whose row and column are both even: the frontier
// carries a flag on nearly every plug, and the bound, which lets the cells to
// come close up in many small loops, is 22 points above the best single loop.
// Stopped early, the solver must still answer with a good loop, and a limit
// on how good any loop can be.
TSolveBoard EvenCellsRedLattice()
{
    TSolveBoard board = EmptySolveBoard(BoardSize, BoardSize);
    for (int row = 2; row <= BoardSize; row += 2)
        for (int col = 2; col <= BoardSize; col += 2)
            board.At(row, col) = RedFlower;
    return board;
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
    // The first pass finds it: open path ends count against a state's promise.
    EXPECT_GE(result.Stats.BeamScore, 200);
    EXPECT_GE(result.Stats.Bound, result.Score);
    EXPECT_LE(result.Stats.Bound, 239);
}

// A board the hill climb found, on which the first pass from the top finds
// a loop a long way below the best, 224. The search from the top alone
// takes too many states from so low a floor and hands over to the search
// from both ends, which runs the first pass again upside down.
TEST(SolveKnownShapes, TheFirstPassAlsoRunsUpsideDown)
{
    const TSolveBoard board = DrawnBoard({
        " C   C      C",
        "  C      C  P",
        "P C  PP C    ",
        " CC     C C  ",
        "C      P     ",
        "   P   C    P",
        "CC    H  P C ",
        "  P P  CC  C ",
        "  CCC   C P  ",
        "C P  CC  C   ",
        "       PCP CC",
        "CCCC   CP    ",
        "          P  ",
    });
    for (const bool bothWays : {false, true}) {
        SCOPED_TRACE(bothWays ? "both ways" : "from the top");
        TSolveOptions options;
        options.BothWays = bothWays;
        bool upsideDown = false;
        options.WatchPasses = [&](const TPassLoop& found) {
            upsideDown = upsideDown || found.Pass == TSolvePass::UpsideDown;
            EXPECT_EQ(ScoreByRules(found.Board, found.Loop), found.Score)
                << PassName(found.Pass) << ": " << LoopRouteText(found.Loop);
        };
        const TSolveResult result = SolveLoop(board, options);
        EXPECT_TRUE(result.Optimal);
        EXPECT_EQ(result.Score, 224);
        EXPECT_EQ(ScoreByRules(board, result.Loop), result.Score) << LoopRouteText(result.Loop);
        // Without the search from both ends there is no hand-over; with it,
        // the pass upside down only ever raises the loop known.
        if (!bothWays || result.Stats.UpsideDownScore == 0)
            EXPECT_FALSE(upsideDown);
        else
            EXPECT_GE(result.Stats.UpsideDownScore, result.Stats.BeamScore);
    }
}

// A board the hill climb found, whose bands stall well below its best loop
// when there is no first pass: the wide pass finds that loop, 215, which the
// exact passes then prove.
TEST(SolveWhenStopped, TheWidePassGetsPastStalledBands)
{
    const std::vector<std::string> rows{
        " PC CP CCPC C",
        " P    P    C ",
        "      C  P   ",
        " CC    C   PC",
        "             ",
        "  C  C     C ",
        " C    H  CC  ",
        "             ",
        "C  C C       ",
        " C P   P   C ",
        "P      C  PC ",
        " P      C    ",
        "PCP  C   C   ",
    };
    TSolveBoard board = EmptySolveBoard(BoardSize, BoardSize);
    for (int row = 1; row <= BoardSize; ++row)
        for (int col = 1; col <= BoardSize; ++col)
            board.At(row, col) = rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)];
    for (const std::size_t wide : {std::size_t{0}, DefaultWideBeamWidth}) {
        SCOPED_TRACE(wide);
        TSolveOptions options;
        options.BeamWidth = 0;
        options.SeedFromInside = true;
        options.ImproveInBands = true;
        options.WideBeamWidth = wide;
        const TSolveResult result = SolveChecked(board, options);
        EXPECT_TRUE(result.Optimal);
        EXPECT_EQ(result.Score, 215);
        EXPECT_EQ(result.Stats.WideBeamScore, wide == 0 ? result.Stats.BandScore : 215);
        EXPECT_GE(result.Stats.BandScore, result.Stats.SeedScore);
    }
}

#ifndef LORVANE_SOLVE_SHORT_SWEEP
// Seven million states or so; too many for the sanitizers' run.
TEST(SolveKnownShapes, TheRedLatticeIsProven)
{
    const TSolveBoard board = EvenCellsRedLattice();
    const TSolveResult result = SolveChecked(board);
    EXPECT_TRUE(result.Optimal);
    EXPECT_EQ(result.Score, 217);
}
#endif

// Each way to a first loop on its own must give loops the rules score as the solver says.
TEST(SolveWhenStopped, EveryWayToAFirstLoopGivesALegalLoop)
{
    struct TCase {
        const char* Name;
        std::size_t Beam;
        bool Seed, Bands;
        std::size_t Wide;
    };
    const std::vector<TSolveBoard> boards{EvenCellsRedLattice(), OwnSolveBoard(),
        RandomBoard(BoardSize, BoardSize, 21, 0.3, 0.65), RandomBoard(11, 9, 22, 0.5, 0.5)};
    for (const TCase c : {TCase{"seed only", 0, true, false, 0}, TCase{"bands only", 0, false, true, 0},
             TCase{"narrow pass and bands", 10, false, true, 0}, TCase{"wide pass only", 0, false, false, 4000},
             TCase{"bands and a narrow wide pass", 0, false, true, 50},
             TCase{"all", DefaultBeamWidth, true, true, DefaultWideBeamWidth}})
        for (const TSolveBoard& board : boards) {
            SCOPED_TRACE(std::string(c.Name) + "\n" + Picture(board));
            TSolveOptions options;
            options.BeamWidth = c.Beam;
            options.SeedFromInside = c.Seed;
            options.ImproveInBands = c.Bands;
            options.WideBeamWidth = c.Wide;
            options.MemoryBudget = std::size_t{4} << 20;
            const TSolveResult result = SolveChecked(board, options);
            EXPECT_GE(result.Stats.Bound, result.Score);
        }
}

TEST(LoopImprovement, PushesSidesOutWhileTheRulesAllow)
{
    // Round the four cells up and left of the house on an empty board: every side can move out.
    const TSolveBoard empty = EmptySolveBoard(7, 7);
    const std::vector<TLoopCell> square{{4, 4}, {3, 4}, {3, 3}, {4, 3}, {4, 4}};
    const std::vector<TLoopCell> grown = ImproveLoop(empty, square, TDeadline());
    EXPECT_GT(LoopScore(empty, grown), LoopScore(empty, square));
    EXPECT_EQ(ScoreByRules(empty, grown), LoopScore(empty, grown)) << LoopRouteText(grown);

    // A loop that breaks a rule scores 0, and is left as it is.
    TSolveBoard blue = empty;
    blue.At(3, 3) = BlueFlower;  // a corner whose neighbours on the loop turn as well
    EXPECT_EQ(LoopScore(blue, square), 0);
    TSolveBoard red = empty;
    red.At(3, 4) = RedFlower;  // a turn
    EXPECT_EQ(LoopScore(red, square), 0);
    EXPECT_EQ(LoopRouteText(ImproveLoop(red, square, TDeadline())), LoopRouteText(square));
}

TEST(SolveBoardChecks, RefusesBoardsItCannotTake)
{
    struct TCase {
        const char* Name;
        TSolveBoard Board;
        const char* Problem;
    };
    TSolveBoard offCentre = EmptySolveBoard(5, 5);
    offCentre.At(3, 3) = EmptyCell;
    offCentre.At(2, 2) = House;
    TSolveBoard secondHouse = EmptySolveBoard(5, 5);
    secondHouse.At(1, 1) = House;
    TSolveBoard flowerBeside = EmptySolveBoard(5, 5);
    flowerBeside.At(3, 4) = BlueFlower;
    TSolveBoard unknown = EmptySolveBoard(5, 5);
    unknown.At(5, 5) = 'x';
    TSolveBoard short_ = EmptySolveBoard(5, 5);
    short_.Cells.pop_back();
    const std::string sides = "the sides of the board must be odd numbers from 3 to 13";
    const TCase cases[] = {
        {"even side", TSolveBoard{4, 5, std::vector<char>(20, EmptyCell)}, sides.c_str()},
        {"too wide", EmptySolveBoard(3, 15), sides.c_str()},
        {"too narrow", TSolveBoard{1, 1, {House}}, sides.c_str()},
        {"cells missing", short_, "the board does not hold rows times columns cells"},
        {"house off centre", offCentre, "the house must stand at the centre of the board, and nowhere else"},
        {"second house", secondHouse, "the house must stand at the centre of the board, and nowhere else"},
        {"flower beside the house", flowerBeside, "the four neighbours of the house must be empty"},
        {"unknown kind", unknown, "unknown cell kind at row 5, column 5"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(SolveBoardProblem(c.Board), c.Problem);
        EXPECT_THROW(SolveLoop(c.Board), std::invalid_argument);
    }
    EXPECT_EQ(SolveBoardProblem(OwnSolveBoard()), "");
}

}  // namespace
