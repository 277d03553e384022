// SPDX-License-Identifier: MIT
#include "evaluation/evaluation.h"
#include "route_text.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string WithCrLf(std::string_view text)
{
    std::string out;
    for (char ch : text) {
        if (ch == '\n')
            out += '\r';
        out += ch;
    }
    return out;
}

std::string NextCell()
{
    return Trace.NextRow == 0 && Trace.NextCol == 0 ? "" : CellName(Trace.NextRow, Trace.NextCol);
}

// Every evaluation needs the board; it is filled once, as at start-up.
class Evaluation : public ::testing::Test {
protected:
    static void SetUpTestSuite() { FillField(); }
};

struct RuleCase {
    const char* name;
    std::string text;  // lines separated by "\n"
    int score;
    int routeLen;
    std::string last;  // the last kept cell
    TRouteBreak why = TRouteBreak::None;
    int entry = 0;
    std::string next = "";  // for NotNeighbour: where the cut step went
};

const std::vector<RuleCase>& RuleCases()
{
    using enum TRouteBreak;
    static const std::vector<RuleCase> cases = {
        // Legal loops.
        {"the worked example", "g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7, g7", 18, 13, "g7"},
        {"the worked example backwards", "g7, h7, i7, j7, j8, j9, i9, h9, g9, f9, f8, f7, g7", 18, 13, "g7"},
        {"the smallest square", "g7, f7, f8, g8, g7", 3, 5, "g7"},
        {"out to f7 and straight back", "g7, f7, g7", 1, 3, "g7"},
        // Nine flowers on one loop: 28 empty cells, seven red and two blue flowers.
        {"a long loop",
            "g7, h7, h8, g8, g9, h9, i9, j9, j8, j7, k7, k6, k5,\nk4, j4, j3, i3, h3, h4, h5, g5, g4, f4, e4, e3,\n"
            "d3, c3, b3, b4, b5, c5, d5, d6, d7, e7, f7, f6, g6, g7",
            57, 39, "g7"},
        {"a long loop backwards",
            "g7, g6, f6, f7, e7, d7, d6, d5, c5, b5, b4, b3, c3, d3, e3, e4, f4, g4, g5, h5, h4, h3, i3, j3, j4, "
            "k4, k5, k6, k7, j7, j8, j9, i9, h9, g9, g8, h8, h7, g7",
            57, 39, "g7"},

        // No loop at all; EvaluateRoute gets no lines here.
        {"nothing", "", 0, 0, "", NothingRead, 0},
        {"separators only", " ,;\n\n.", 0, 0, "", NothingRead, 0},
        {"the house alone", "g7", 0, 1, "g7", NoLoop, 1},
        {"not back to the house", "g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7", 0, 12, "h7", NotToHouse, 12},
        {"not from the house", "f7, g7", 0, 2, "g7", NotFromHouse, 1},
        {"a loop that misses the house", "f7, f8, e8, e7, f7", 0, 5, "f7", NotFromHouse, 1},
        {"a cell cut by a line break", "g7, f7, f8, f9, g9, h9, i9, j9, j8, j\n7, i7, h7, g7", 0, 9, "j8", NotToHouse,
            9},

        // Steps that are not to a neighbour cut the route before them.
        {"a jump", "g7, f7, f9, g9", 0, 2, "f7", NotNeighbour, 2, "f9"},
        {"a diagonal", "g7, f8", 0, 1, "g7", NotNeighbour, 1, "f8"},
        {"the same cell twice in a row", "g7, g7", 0, 1, "g7", NotNeighbour, 1, "g7"},
        {"a jump names itself before the house test", "f7, f9", 0, 1, "f7", NotNeighbour, 1, "f9"},

        // Each flower rule broken.
        {"a red flower turned in", "g7, f7, f8, f9, g9, h9, i9, i8, i7, h7, g7", 0, 7, "i9", RedTurnedIn, 7},
        {"a red flower with no turn beside it", "g7, g8, g9, g10, g11, g12, f12, f11, f10, f9, f8, f7, g7", 0, 4, "g10",
            RedNoTurnBeside, 4},
        {"a blue flower passed straight", "g7, g6, g5, g4, g3, g2, g1, f1, f2, f3, f4, f5, f6, f7, g7", 0, 6, "g2",
            BlueStraight, 6},
        {"a turn just before a blue flower", "g7, g8, f8, f9, g9, h9, h8, h7, g7", 0, 4, "f9", BlueTurnBeside, 4},
        {"a turn just after a blue flower", "g7, f7, f8, f9, e9, e8, e7, e6, f6, g6, g7", 0, 4, "f9", BlueTurnBeside,
            4},

        // What follows the closing house.
        {"a jump after the closing house", "g7, f7, f8, g8, g7, a1, a2", 3, 5, "g7"},
        {"a neighbour after the closing house", "g7, f7, f8, g8, g7, h7", 0, 6, "h7", NotToHouse, 6},
        {"a repeated cell after the loop", "g7, f7, g7, f7", 1, 3, "g7"},
        {"a broken flower before a jump", "g7, f7, f8, f9, g9, h9, i9, i8, i7, h7, g7, a1", 0, 7, "i9", RedTurnedIn, 7},
    };
    return cases;
}

// Each case runs four ways, one after the other, so each evaluation also
// shows that nothing is left over from the one before.
TEST_F(Evaluation, Table)
{
    for (const RuleCase& c : RuleCases()) {
        SCOPED_TRACE(c.name);
        const auto check = [&](int score) {
            EXPECT_EQ(score, c.score);
            EXPECT_EQ(RouteLen, c.routeLen) << KeptCells();
            EXPECT_EQ(LastKeptCell(), c.last);
            EXPECT_EQ(Trace.Break, c.why);
            EXPECT_EQ(Trace.BreakEntry, c.entry);
            if (c.why == TRouteBreak::NotNeighbour) {
                EXPECT_EQ(NextCell(), c.next);
            }
        };
        {
            SCOPED_TRACE("EvaluateRouteText");
            check(EvaluateRouteText(c.text));
        }
        {
            SCOPED_TRACE("EvaluateRouteText with \\r\\n");
            check(EvaluateRouteText(WithCrLf(c.text)));
        }
        {
            SCOPED_TRACE("EvaluateRoute");
            const std::vector<std::string_view> lines = SplitLines(c.text);
            check(EvaluateRoute(lines));
        }
        {
            SCOPED_TRACE("the steps one by one");
            RouteLen = 0;
            ResetVisited();
            ReadRouteText(c.text);
            CheckRoute();
            check(ScoreRoute());
        }
    }
}

// Dir of entries 1 to RouteLen - 1 and Turn of entries 1 to RouteLen - 2, which
// the drawing and the flower rules read.
TEST_F(Evaluation, DirectionsAndTurns)
{
    struct Case {
        const char* text;
        std::vector<int> dirs;
        std::string turns;
    };
    const Case cases[] = {
        {"g7, f7, f8, f9, g9, h9, i9, j9, j8, j7, i7, h7, g7",
            {DirUp, DirRight, DirRight, DirDown, DirDown, DirDown, DirDown, DirLeft, DirLeft, DirUp, DirUp, DirUp},
            "S S   S S  "},
        // Going straight back counts as a turn.
        {"g7, g8, g7", {DirRight, DirLeft}, "S"},
        {"g7, h7, g7", {DirDown, DirUp}, "S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_GT(EvaluateRouteText(c.text), 0);
        std::vector<int> dirs;
        std::string turns;
        for (int k = 1; k < RouteLen; ++k)
            dirs.push_back(Route[k].Dir);
        for (int k = 1; k <= RouteLen - 2; ++k)
            turns += Route[k].Turn;
        EXPECT_EQ(dirs, c.dirs);
        EXPECT_EQ(turns, c.turns);
    }
}

}  // namespace
