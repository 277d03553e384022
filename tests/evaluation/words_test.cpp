// SPDX-License-Identifier: MIT
#include "evaluation/evaluation.h"
#include "route_text.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Checks the words the evaluation gives out: cell names, the short codes for breaks and stops, and
// the sentences that explain them. The name and code tests compare function results with literal
// strings, and one of them also sends each name back through the reader. Most of the sentence
// tests first evaluate a route text, which fills the shared Route, RouteLen and Trace, and then
// build the words from those globals. The next evaluation replaces their contents, so a row's
// checks have to follow its own evaluation directly.
TEST(CellName, AsTypedOrAsNumbers)
{
    // A letter and a number come out for rows 1 to 13 with a column of at least 1, even past the
    // board's last column: 7, 20 gives g20. With a row of 0 or 14, or a column of 0, both numbers
    // stand in brackets instead.
    const struct {
        int Row, Col;
        std::string_view Name;
    } cases[] = {
        {7, 7, "g7"},
        {1, 1, "a1"},
        {13, 13, "m13"},
        {1, 13, "a13"},
        {13, 1, "m1"},
        {7, 20, "g20"},
        {13, 93, "m93"},  // past the board, as the reader read them
        {0, 5, "(0,5)"},
        {14, 1, "(14,1)"},
        {1, 0, "(1,0)"},
        {-1, -2, "(-1,-2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(CellName(c.Row, c.Col), c.Name);
    }
}

// Every name reads back as its own cell.
TEST(CellName, ReadsBackAsItsCell)
{
    for (int row = 1; row <= BoardSize; ++row)
        for (int col = 1; col <= BoardSize; ++col) {
            const std::string name = CellName(row, col);
            SCOPED_TRACE(name);
            // ReadRouteText is called here without EvaluateRouteText, so the test itself empties
            // the route and the visited marks. That way entry 1 is the cell of this turn and not
            // one left from an earlier turn.
            RouteLen = 0;
            ResetVisited();
            ReadRouteText(name);
            // A name with a two-digit column must still give a single entry. This is an assertion
            // because Route[1] is worth comparing only once a cell has been read.
            ASSERT_EQ(RouteLen, 1);
            EXPECT_EQ(Route[1].Row, row);
            EXPECT_EQ(Route[1].Col, col);
        }
}

// The codes are what lorvane-score writes and programs match on.
TEST(Codes, OneStableCodeEach)
{
    using enum TRouteBreak;
    // The expected codes are written out as literals, so a changed spelling in BreakCode fails
    // here.
    const std::pair<TRouteBreak, std::string_view> breaks[] = {
        {None, "none"},
        {NothingRead, "nothing-read"},
        {NotNeighbour, "not-neighbour"},
        {NotFromHouse, "not-from-house"},
        {NotToHouse, "not-to-house"},
        {RedTurnedIn, "red-turned-in"},
        {RedNoTurnBeside, "red-no-turn-beside"},
        {BlueStraight, "blue-straight"},
        {BlueTurnBeside, "blue-turn-beside"},
        {NoLoop, "no-loop"},
    };
    for (const auto& [why, code] : breaks)
        EXPECT_EQ(BreakCode(why), code);

    const std::pair<TReadStop, std::string_view> stops[] = {
        {TReadStop::EndOfText, "end-of-text"},
        {TReadStop::RowExpected, "row-expected"},
        {TReadStop::ColumnExpected, "column-expected"},
        {TReadStop::OffBoard, "off-board"},
        {TReadStop::CellTaken, "cell-taken"},
    };
    for (const auto& [why, code] : stops)
        EXPECT_EQ(StopCode(why), code);
}

// The board is filled once before the first test of this suite, since the flower rules cannot be
// judged without it. The plain TEST cases above do not go through this fixture.
class Words : public ::testing::Test {
protected:
    static void SetUpTestSuite() { FillField(); }
};

// The reason each rule gives, read back from the evaluation.
TEST_F(Words, BreakSentences)
{
    // The line break at the end adds no entry: the text still gives 13 cells and a score of 18.
    constexpr std::string_view Example = "g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7, g7\n";
    // Cells is the route after the cut, and Entry counts from 1 within it. In "g7, f7, f8, f9, g9,
    // h9, i9, i8, ..." the step to i8 makes the route turn in i9, so seven entries are kept and
    // Entry is 7. A legal route has the code "none", Entry 0 and no sentence.
    const struct {
        std::string_view Text;
        int Score;
        std::string_view Cells;
        std::string_view Code;
        int Entry;
        std::string_view Sentence;
    } cases[] = {
        {"", 0, "", "nothing-read", 0, "no cell was read from the text"},
        {"hello, world", 0, "", "nothing-read", 0, "no cell was read from the text"},
        {"g7, f7, f9, g9", 0, "g7 f7", "not-neighbour", 2,
            "the step from f7 (entry 2) to f9 is not to a neighbouring cell"},
        {"g7, f8", 0, "g7", "not-neighbour", 1, "the step from g7 (entry 1) to f8 is not to a neighbouring cell"},
        {"g7 g7", 0, "g7", "not-neighbour", 1, "the step from g7 (entry 1) to g7 is not to a neighbouring cell"},
        {"f7, g7", 0, "f7 g7", "not-from-house", 1, "the route starts in f7 (entry 1), not in the house g7"},
        {"g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7", 0, "g7 f7 f8 f9 g9 h9 i9 j9 j8 j7 i7 h7", "not-to-house",
            12, "the route ends in h7 (entry 12), not in the house g7"},
        {"g7, f7, f8, g8, g7, h7", 0, "g7 f7 f8 g8 g7 h7", "not-to-house", 6,
            "the route ends in h7 (entry 6), not in the house g7"},
        {"g7, f7, f8, f9, g9, h9, i9, i8, i7, h7, g7", 0, "g7 f7 f8 f9 g9 h9 i9", "red-turned-in", 7,
            "the route turns in the red flower i9 (entry 7), where it must go straight"},
        {"g7, g8, g9, g10, g11, g12, f12, f11, f10, f9, f8, f7, g7", 0, "g7 g8 g9 g10", "red-no-turn-beside", 4,
            "the route goes straight through the red flower g10 (entry 4) and turns in neither cell beside it"},
        {"g7, g6, g5, g4, g3, g2, g1, f1, f2, f3, f4, f5, f6, f7, g7", 0, "g7 g6 g5 g4 g3 g2", "blue-straight", 6,
            "the route goes straight through the blue flower g2 (entry 6), where it must turn"},
        {"g7, g8, f8, f9, g9, h9, h8, h7, g7", 0, "g7 g8 f8 f9", "blue-turn-beside", 4,
            "the route turns in the blue flower f9 (entry 4) and also in a cell beside it, where it must go straight"},
        {"g7", 0, "g7", "no-loop", 1, "the route is the house alone and never leaves it"},
        {Example, 18, "g7 f7 f8 f9 g9 h9 i9 j9 j8 j7 i7 h7 g7", "none", 0, ""},
        {"g7, f7, f8, g8, g7, a1, a2", 3, "g7 f7 f8 g8 g7", "none", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // This call comes first because the checks below read the route and the trace it leaves
        // behind.
        EXPECT_EQ(EvaluateRouteText(c.Text), c.Score);
        EXPECT_EQ(KeptCells(), c.Cells);
        EXPECT_EQ(BreakCode(Trace.Break), c.Code);
        EXPECT_EQ(Trace.BreakEntry, c.Entry);
        // The kept steps supply the cell at the entry named. For "not-neighbour" the sentence also
        // names the refused cell, which is no longer among them: "g7, f7, f9, g9" keeps g7 f7, yet
        // the sentence mentions f9.
        EXPECT_EQ(BreakSentence(Trace, KeptSteps()), c.Sentence);
    }
}

// Steps that do not reach the entry named still give a sentence.
TEST_F(Words, BreakSentenceWithoutItsEntry)
{
    // The trace is made by hand, with no evaluation, to pair an entry with steps that are too few
    // for it.
    TEvaluationTrace trace;
    trace.Break = TRouteBreak::RedTurnedIn;
    trace.BreakEntry = 5;
    // Two steps cannot supply entry 5, so the sentence falls back to the bare entry number,
    // whatever the break is. An empty list of steps gives the same words.
    const TRouteStep steps[] = {{7, 7, 0, StraightMark}, {6, 7, 0, StraightMark}};
    EXPECT_EQ(BreakSentence(trace, steps), "the route was cut at entry 5");
    EXPECT_EQ(BreakSentence(trace, {}), "the route was cut at entry 5");
}

TEST_F(Words, StopSentences)
{
    const struct {
        std::string_view Text;
        std::string_view Code;
        int Line;
        bool HasCell;
        std::string_view Sentence;
    } cases[] = {
        {"g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7, g7\n", "end-of-text", 0, false, ""},
        {"g7, f7\r\nf8, g8\r\ng7\r\n", "end-of-text", 0, false, ""},
        {"7g, f7", "row-expected", 1, false, "a digit stands where a row letter must be"},
        {"\n\ng7, x9, f7", "row-expected", 3, false, "a digit stands where a row letter must be"},
        {"g7, f\n7", "column-expected", 1, false, "a row letter has no column 1 to 9 after it on its line"},
        {"g7, f0", "column-expected", 1, false, "a row letter has no column 1 to 9 after it on its line"},
        {"g7, g20", "off-board", 1, true, "g20 names no cell of the board"},
        {"g7, f7\nf7", "cell-taken", 2, true, "f7 is named a second time"},
        {"g7, f7, g7, h7, g7", "cell-taken", 1, true, "g7, the first cell, is named a third time"},
        // The first cell stays the first cell even when the route is cut to it.
        {"f7 g8 f7 f7", "cell-taken", 1, true, "f7, the first cell, is named a third time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // The score is ignored, because these rows are about where reading stopped and not about
        // whether the route is legal.
        EvaluateRouteText(c.Text);
        EXPECT_EQ(StopCode(Trace.Stop), c.Code);
        EXPECT_EQ(Trace.StopLine, c.Line);
        EXPECT_EQ(StopHasCell(Trace.Stop), c.HasCell);
        // Reading ends before the route is cut, so the stop can concern a cell behind the cut. In
        // "f7 g8 f7 f7" the diagonal step leaves only f7, but the sentence must still call it the
        // first cell, named a third time.
        EXPECT_EQ(StopSentence(Trace, KeptSteps()), c.Sentence);
    }
}

}  // namespace
