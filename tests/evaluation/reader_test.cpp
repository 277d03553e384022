// SPDX-License-Identifier: MIT
#include "evaluation/evaluation.h"
#include "route_text.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr TRouteStep Untouched{-1, -1, -1, '?'};

// A file can hold more than 2^32 lines; the line where reading stopped must
// not wrap round to a small or negative number.
static_assert(std::is_same_v<decltype(TEvaluationTrace::StopLine), TLineNumber>);
static_assert(std::numeric_limits<TLineNumber>::max() >= std::numeric_limits<std::int64_t>::max());

// Reads as EvaluateRoute does, over entries that show any write past RouteLen.
void Read(const std::vector<std::string>& lines)
{
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    for (TRouteStep& step : Route)
        step = Untouched;
    ResetVisited();
    RouteLen = 0;
    ReadRoute(views);
}

void ReadText(std::string_view text)
{
    for (TRouteStep& step : Route)
        step = Untouched;
    ResetVisited();
    RouteLen = 0;
    ReadRouteText(text);
}

// Reads through a line source, counting how many lines were asked for.
int ReadFromSource(const std::vector<std::string>& lines)
{
    for (TRouteStep& step : Route)
        step = Untouched;
    ResetVisited();
    RouteLen = 0;
    std::size_t handedOut = 0;
    ReadRoute([&](std::string& line) {
        if (handedOut == lines.size())
            return false;
        line = lines[handedOut++];
        return true;
    });
    return static_cast<int>(handedOut);
}

// Reads through a source that passes over the lines with no route character
// in them, handing out only the others, each with the count passed over.
void ReadFromPassingSource(const std::vector<std::string>& lines)
{
    for (TRouteStep& step : Route)
        step = Untouched;
    ResetVisited();
    RouteLen = 0;
    std::size_t at = 0;
    ReadRoute([&](std::string& line, TLineNumber& passed) {
        for (passed = 0; at < lines.size(); ++passed, ++at)
            if (std::any_of(lines[at].begin(), lines[at].end(), IsRouteCharacter)) {
                line = lines[at++];
                return true;
            }
        return false;
    });
}

std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        if (&line != &lines.front())
            text += '\n';
        text += line;
    }
    return text;
}

std::string RefusedCell()
{
    return Trace.StopRow == 0 && Trace.StopCol == 0 ? "" : CellName(Trace.StopRow, Trace.StopCol);
}

// Every kept entry but the first is marked taken, the first only once it is
// named again, and nothing else in Visited or past RouteLen in Route changes.
void ExpectTablesMatchRoute()
{
    char expected[BoardSize + 1][BoardSize + 1];
    for (auto& row : expected)
        for (char& mark : row)
            mark = FreeMark;
    for (int k = 2; k <= RouteLen; ++k) {
        const TRouteStep& step = Route[k];
        ASSERT_TRUE(step.Row >= 1 && step.Row <= BoardSize && step.Col >= 1 && step.Col <= BoardSize)
            << "entry " << k << " is " << CellName(step.Row, step.Col);
        expected[step.Row][step.Col] = TakenMark;
    }
    std::string wrong;
    for (int r = 0; r <= BoardSize; ++r)
        for (int c = 0; c <= BoardSize; ++c)
            if (Visited[r][c] != expected[r][c])
                wrong += " [" + std::to_string(r) + "][" + std::to_string(c) + "]='" + Visited[r][c] + "'";
    EXPECT_EQ(wrong, "") << "Visited differs from the kept route";
    for (int k = RouteLen + 1; k <= MaxRouteLen; ++k) {
        const TRouteStep& step = Route[k];
        if (step.Row != Untouched.Row || step.Col != Untouched.Col) {
            ADD_FAILURE() << "entry " << k << " written past RouteLen " << RouteLen;
            break;
        }
    }
}

struct ReadCase {
    const char* name;
    std::vector<std::string> lines;
    std::string cells;  // the kept entries, as "g7 f7"
    TReadStop stop = TReadStop::EndOfText;
    int stopLine = 0;
    std::string refused = "";  // for CellTaken and OffBoard
};

const std::vector<ReadCase>& ReadCases()
{
    using enum TReadStop;
    static const std::vector<ReadCase> cases = {
        {"start-up example", {"g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,", "i7, h7, g7"},
            "g7 f7 f8 f9 g9 h9 i9 j9 j8 j7 i7 h7 g7"},
        {"no lines", {}, ""},
        {"only empty lines", {"", "", ""}, ""},

        // Case and separators.
        {"no separators, upper case", {"G7F7F8"}, "g7 f7 f8"},
        {"semicolons and extra spaces", {"  g7 ;  F7;;   f8  "}, "g7 f7 f8"},
        {"every row letter, either case", {"a1 B2 c3 D4 e5 F6 g7 H8 i9 J10 k11 L12 m13"},
            "a1 b2 c3 d4 e5 f6 g7 h8 i9 j10 k11 l12 m13"},
        {"every row letter, other case", {"A13,b12,C11,d10,E9,f8,G7,h6,I5,j4,K3,l2,M1"},
            "a13 b12 c11 d10 e9 f8 g7 h6 i5 j4 k3 l2 m1"},
        {"letters N to Z vanish", {"now try: g7, your f7; soon f8"}, "g7 f7 f8"},
        {"a separator inside a cell name", {"g 7, fx7"}, "g7 f7"},

        // Columns.
        {"columns 10 to 13", {"a10, a11, a12, a13"}, "a10 a11 a12 a13"},
        {"a number split by a separator", {"g1, 0"}, "g10"},
        {"a single digit then a digit after a space", {"a1 3"}, "a13"},
        {"a19: the second digit must be 0 to 3", {"a19, f7"}, "a1", RowExpected, 1},
        {"G14 is g1 and then a 4", {"G14"}, "g1", RowExpected, 1},
        {"g7, x9, f7 prepares to G79F7", {"g7, x9, f7"}, "g7", RowExpected, 1},
        {"column 0", {"g7, f0"}, "g7", ColumnExpected, 1},
        {"off the board", {"g7, a20, f7"}, "g7", OffBoard, 1, "a20"},

        // What ends the reading.
        {"a digit first", {"7g, f7"}, "", RowExpected, 1},
        {"a word of row letters", {"see"}, "", ColumnExpected, 1},
        {"a row letter followed by a row letter", {"g7, fg7"}, "g7", ColumnExpected, 1},
        {"a cell cannot continue on the next line", {"g7, f7, g", "7"}, "g7 f7", ColumnExpected, 1},
        {"a second digit is not taken from the next line", {"a1", "3"}, "a1", RowExpected, 2},
        {"reading ends for the whole route", {"g7, 7", "f7"}, "g7", RowExpected, 1},
        {"a cell named twice", {"g7, f7, f7"}, "g7 f7", CellTaken, 1, "f7"},
        {"the first cell named twice", {"g7, f7, g7, f7"}, "g7 f7 g7", CellTaken, 1, "f7"},
        {"the first cell a third time", {"g7, f7, g7, h7, g7"}, "g7 f7 g7 h7", CellTaken, 1, "g7"},
        {"the first cell twice in a row", {"g7 g7 g7"}, "g7 g7", CellTaken, 1, "g7"},
        {"any first cell may close, not only the house", {"a1, a2, a1, a1"}, "a1 a2 a1", CellTaken, 1, "a1"},
        {"reading goes on past the closing house", {"g7, f7, g7, a1, a2"}, "g7 f7 g7 a1 a2"},

        // Lines with nothing to read are skipped but still counted.
        {"empty and separator-only lines", {"g7,", "", " , ;. ", "\t\r", "f7"}, "g7 f7"},
        {"StopLine counts the skipped lines", {"g7", "", " ", "f7, f7"}, "g7 f7", CellTaken, 4, "f7"},

        // Bytes that can never be part of a cell.
        {"control characters and NUL",
            {std::string("g7\0f7\r", 6),
                "\x1b\x07"
                "f8\x7f"},
            "g7 f7 f8"},
        {"UTF-8 text",
            {"g7, f\xC3\xA9"
             "7, f8 \xE2\x80\x94 f9",
                "\xEF\xBB\xBF"
                "g9"},
            "g7 f7 f8 f9 g9"},
        // 0xC6 0xB7 and 0xC7 0xB8 would read as f7 and g8 if the high bit were dropped.
        {"bytes above 127 are not their low seven bits", {"g7, \xC6\xB7, \xC7\xB8, f8"}, "g7 f8"},
    };
    return cases;
}

TEST(ReadRoute, Table)
{
    for (const ReadCase& c : ReadCases()) {
        SCOPED_TRACE(c.name);
        const auto check = [&] {
            EXPECT_EQ(KeptCells(), c.cells);
            EXPECT_EQ(Trace.Stop, c.stop);
            EXPECT_EQ(Trace.StopLine, c.stopLine);
            EXPECT_EQ(RefusedCell(), c.refused);
            ExpectTablesMatchRoute();
        };
        {
            SCOPED_TRACE("ReadRoute");
            Read(c.lines);
            check();
        }
        {
            SCOPED_TRACE("ReadRouteText");
            ReadText(Join(c.lines));
            check();
        }
        {
            SCOPED_TRACE("ReadRoute from a line source");
            const int asked = ReadFromSource(c.lines);
            check();
            // A source is asked for the line where reading stops and none after it.
            EXPECT_EQ(asked, c.stop == TReadStop::EndOfText ? static_cast<int>(c.lines.size()) : c.stopLine);
        }
        {
            SCOPED_TRACE("ReadRoute from a source that passes over lines");
            ReadFromPassingSource(c.lines);
            check();
        }
    }
}

// The syntax lets the columns 20-23, 30-33, ... 90-93 through; each must end
// the reading without being looked up or marked anywhere. A lookup would land
// in some later cell of the flat table and accept the name if that cell were
// free; b6, taken first, is where a20 lands, so a lookup shows as a refusal too.
TEST(ReadRoute, ColumnsAboveThirteenEndTheReading)
{
    for (int row = 1; row <= BoardSize; ++row)
        for (int tens = 2; tens <= 9; ++tens)
            for (int units = 0; units <= 3; ++units) {
                const int col = tens * 10 + units;
                const std::string cell = CellName(row, col);
                SCOPED_TRACE(cell);
                Read({"g7, b6, " + cell + ", f7"});
                EXPECT_EQ(KeptCells(), "g7 b6");
                EXPECT_EQ(Trace.Stop, TReadStop::OffBoard);
                EXPECT_EQ(Trace.StopLine, 1);
                EXPECT_EQ(Trace.StopRow, row);
                EXPECT_EQ(Trace.StopCol, col);
                ExpectTablesMatchRoute();
                if (::testing::Test::HasFailure())
                    return;
            }
}

// g7, then every other cell row by row, then g7 again: the longest route.
std::string EveryCellFromTheHouse()
{
    std::string text = "g7";
    for (int r = 1; r <= BoardSize; ++r)
        for (int c = 1; c <= BoardSize; ++c)
            if (r != HouseRow || c != HouseCol)
                text += ", " + CellName(r, c);
    return text + ", g7";
}

TEST(ReadRoute, HoldsEveryCellOnceAndTheFirstTwice)
{
    const std::string all = EveryCellFromTheHouse();
    Read({all});
    EXPECT_EQ(RouteLen, MaxRouteLen);
    EXPECT_EQ(Trace.Stop, TReadStop::EndOfText);
    EXPECT_EQ(LastKeptCell(), "g7");
    ExpectTablesMatchRoute();

    for (const char* more : {"a1", "g7", "m13"}) {
        SCOPED_TRACE(more);
        Read({all, more});
        EXPECT_EQ(RouteLen, MaxRouteLen);
        EXPECT_EQ(Trace.Stop, TReadStop::CellTaken);
        EXPECT_EQ(Trace.StopLine, 2);
        EXPECT_EQ(RefusedCell(), more);
        ExpectTablesMatchRoute();
    }
}

}  // namespace
