// SPDX-License-Identifier: MIT
// The solver on boards whose best loop is known by their shape, turned and
// mirrored, and on boards it must refuse.
#include "solve/deadline.h"
#include "solve/loop_improve.h"
#include "solve_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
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

// A board the hill climb found, whose best loop, 215, is far from what small
// changes to a poor loop reach: the exact passes find and prove it with or
// without a first loop to start from.
TEST(SolveKnownShapes, TheExactPassesNeedNoFirstLoop)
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
    for (const std::size_t beam : {std::size_t{0}, DefaultBeamWidth}) {
        SCOPED_TRACE(beam);
        TSolveOptions options;
        options.BeamWidth = beam;
        const TSolveResult result = SolveChecked(board, options);
        EXPECT_TRUE(result.Optimal);
        EXPECT_EQ(result.Score, 215);
    }
}

#ifndef LORVANE_SOLVE_SHORT_SWEEP
// Too many states for the sanitizers' run.
TEST(SolveKnownShapes, TheRedLatticeIsProven)
{
    const TSolveBoard board = EvenCellsRedLattice();
    const TSolveResult result = SolveChecked(board);
    EXPECT_TRUE(result.Optimal);
    EXPECT_EQ(result.Score, 217);
}
#endif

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
