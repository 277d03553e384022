// SPDX-License-Identifier: MIT
// The route box's lines as every system shows them, reads them and scores them,
// however the text came in.
#include "contract_test.h"

#include "window_driver.h"

#include "evaluation/evaluation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// What the control shows, the empty line a final line break leaves for the
// caret left out as the memo's lines leave it out.
std::vector<std::string> Shown(TMemo& memo)
{
    std::vector<std::string> lines = DisplayedLines(memo);
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// Texts whose lines each system would break its own way if left to itself.
struct TShownCase {
    const char* name;
    std::string text;
    std::vector<TShownLimit> limits = {};  // where a back end may show other lines
};

std::vector<TShownCase> ShownCases()
{
    const auto run = [](int n, char c) { return std::string(static_cast<std::size_t>(n), c); };
    const auto cells = [](const char* separator) {
        std::string text = "g7";
        for (const char* cell : {"f7", "e7", "e8", "d8", "c8", "b8", "b9", "b10", "c10", "d10", "e10", "f10", "g10",
                 "h10", "i10", "j10", "j9", "j8", "j7", "i7", "h7", "g7"})
            text += separator + std::string(cell);
        return text;
    };
    std::string cjk;
    for (int i = 0; i < 20; ++i)
        cjk += "\xE6\x9D\xB1";  // U+6771
    std::string ordinary;
    for (char row = 'a'; row <= 'm'; ++row)
        for (int col = 1; col <= 13; col += 4)
            ordinary += (ordinary.empty() ? "" : ", ") + std::string(1, row) + std::to_string(col);
    return {
        {"a run of cells joined by -", cells("-")},
        {"a run of cells joined by /", cells("/")},
        {"a run of cells joined by ?", cells("?")},
        {"a run of 45 before a space", run(45, 'x') + " yy"},
        {"a run of 45 before a tab", run(45, 'x') + "\tyy"},
        {"50 spaces before a route", run(50, ' ') + run(15, 'o') + "g7f7f8f9g9h9i9j9j8j7i7h7g7" + run(10, 'z')},
        {"45 and 46 spaces before a character", run(45, ' ') + "x\n" + run(46, ' ') + "x"},
        {"a run of spaces longer than the rest of the line", "g7," + run(60, ' ') + "f7, g7"},
        {"a character between spaces and a tab that does not fit", run(44, ' ') + "x\tg7, f7, g7"},
        {"50 tabs before a route", run(50, '\t') + "g7, f7, g7"},
        {"spaces and tabs mixed", "g7," + run(20, ' ') + run(6, '\t') + run(30, ' ') + "f7, g7",
            {TShownLimit::SpacesAfterATab}},
        {"characters the box's font lacks", cjk + "ooooog7f7f8f9g9h9i9j9j8j7i7h7g7", {TShownLimit::GlyphsTheFontLacks}},
        {"an ordinary long line of cells", ordinary},
        {"a lone CR", "g7, f7, g\r7"},
        {"CR LF", "g7, f7, g\r\n7"},
        {"LF", "g7, f7, g\n7"},
        {"U+2028", "g7, f7, g\u20287"},
        {"U+2029", "g7, f7, g\u20297"},
        {"U+0085", "g7, f7, g\u00857"},
        {"breaks of every kind, empty lines among them", "a\r\rb\r\n\r\nc\n\u2028\u2029d\u0085\u0085e\r"},
    };
}

}  // namespace

TEST_F(ContractTest, MemoLinesAreTheLinesAsDisplayed)
{
    EXPECT_EQ(
        form_->Memo1->Lines.All(), (std::vector<std::string>{"g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,", "i7, h7, g7"}));
    EXPECT_EQ(Score(), "0");

    struct Case {
        const char* name;
        std::string typed;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"empty box", "", {}},
        {"a final line break adds no line", "g7, f7\n", {"g7, f7"}},
        {"empty lines inside count", "g7, f7,\n\ng8, g7\n", {"g7, f7,", "", "g8, g7"}},
        {"two empty lines", "\n\n", {"", ""}},
        {"one short line", "g7", {"g7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeIntoMemo(*form_->Memo1, c.typed);
        EXPECT_EQ(form_->Memo1->Lines.Count(), static_cast<int>(c.lines.size()));
        EXPECT_EQ(form_->Memo1->Lines.All(), c.lines);
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(form_->Memo1->Lines[static_cast<int>(i)], c.lines[i]);
    }
}

// The readers hand out exactly the lines that Count and the index give; the
// one "Calc" uses passes over those with no route character but counts them.
TEST_F(ContractTest, ReaderHandsOutTheLinesAsDisplayed)
{
    const std::string cases[] = {
        "",
        "\n",
        "\n\n",
        "g7",
        "g7, f7\n",
        "g7, f7,\n\ng8, g7\n\n",
        std::string(Example) + ", " + std::string(120, 'x') + " g7",
        "  " + std::string(100, 'y') + "\nlast",
        "x\n\n\nnot here\ng7, f7\n\n\n\n, ;\n" + std::string(100, 'z') + " f7\n\n",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        TypeIntoMemo(*form_->Memo1, text);
        std::vector<std::string> read;
        const auto next = form_->Memo1->Lines.Reader();
        for (std::string line; next(line);)
            read.push_back(line);
        EXPECT_EQ(read, form_->Memo1->Lines.All());
        ASSERT_EQ(static_cast<int>(read.size()), form_->Memo1->Lines.Count());
        for (std::size_t i = 0; i < read.size(); ++i)
            EXPECT_EQ(read[i], form_->Memo1->Lines[static_cast<int>(i)]);

        std::vector<std::pair<std::int64_t, std::string>> expected;
        std::int64_t none = 0;
        for (const std::string& line : read) {
            if (std::any_of(line.begin(), line.end(), IsRouteCharacter)) {
                expected.emplace_back(none, line);
                none = 0;
            } else {
                ++none;
            }
        }
        std::vector<std::pair<std::int64_t, std::string>> handed;
        const auto routeLines = form_->Memo1->Lines.Reader(IsRouteCharacter);
        std::int64_t passed = -1;
        for (std::string line; routeLines(line, passed);)
            handed.emplace_back(passed, line);
        EXPECT_EQ(handed, expected);
    }
}

TEST_F(ContractTest, RouteTypedOnOneLineWrapsAtSpacesAndStillScores)
{
    Calc(Example);
    const std::vector<std::string> lines = form_->Memo1->Lines.All();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0] + lines[1], Example);
    EXPECT_EQ(lines[0].back(), ' ');  // broken after a separator, the space kept
    EXPECT_EQ(Score(), "18");
}

// Every system shows a typed line as the same displayed lines: 45 characters
// a line, broken after the last spaces or tabs that fit, else inside a run
// after the last character that fits with no space right after it.
TEST_F(ContractTest, LinesBreakAtTheSameColumnsEverywhere)
{
    const auto x = [](int n) { return std::string(static_cast<std::size_t>(n), 'x'); };
    struct Case {
        const char* name;
        std::string typed;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"run of 44", x(44), {x(44)}},
        {"run of 45", x(45), {x(45)}},
        {"run of 46", x(46), {x(45), "x"}},
        {"run of 90", x(90), {x(45), x(45)}},
        {"run of 91", x(91), {x(45), x(45), "x"}},
        {"run broken inside a cell name", "xxxxxxxxg7,f7,f8,f9,g9,h9,i9,j9,j8,j7,i7,h7,g7",
            {"xxxxxxxxg7,f7,f8,f9,g9,h9,i9,j9,j8,j7,i7,h7,g", "7"}},
        {"space at column 45 stays", x(44) + " yy", {x(44) + " ", "yy"}},
        {"a space at column 46 goes with the character before it", x(45) + " yy", {x(44), "x yy"}},
        {"a last space past the edge", x(45) + " ", {x(44), "x "}},
        {"spaces across the edge go with the run before them", x(43) + "   yy", {x(42), "x   yy"}},
        {"break after the last spaces that fit", "ab " + x(43) + " cd", {"ab ", x(43) + " ", "cd"}},
        {"several spaces at the edge", "ab" + x(40) + "   cd", {"ab" + x(40) + "   ", "cd"}},
        {"spaces that open a line stay with what follows", "  " + x(50), {"  " + x(43), x(7)}},
        {"separators without spaces", std::string(60, ','), {std::string(45, ','), std::string(15, ',')}},
        {"separators with spaces", ", , , , , , , , , , , , , , , , , , , , , , , , , , , , , , ",
            {", , , , , , , , , , , , , , , , , , , , , , ", ", , , , , , , , "}},
        {"punctuation is no break", x(20) + "-?/.;" + x(25), {x(20) + "-?/.;" + x(20), x(5)}},
        {"tabs to every 8th column fill 45", "\t\t\t\t\txxxxx", {"\t\t\t\t\txxxxx"}},
        {"a line breaks after its last tab", "x\t\t\t\t\txxxxxy", {"x\t\t\t\t\t", "xxxxxy"}},
        {"a tab past the edge goes with the run before it", x(44) + "\ty", {x(43), "x\ty"}},
        {"tab stops count from the line's start", x(45) + "yyy\t" + x(37), {x(45), "yyy\t" + x(37)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Tab moves the focus on; a tab comes in with a line added.
        if (c.typed.find('\t') == std::string::npos) {
            TypeIntoMemo(*form_->Memo1, c.typed);
        } else {
            form_->Memo1->Lines.Clear();
            form_->Memo1->Lines.Add(c.typed);
        }
        EXPECT_EQ(form_->Memo1->Lines.All(), c.lines);
        std::vector<std::string> read;
        const auto reader = form_->Memo1->Lines.Reader();
        for (std::string line; reader(line);)
            read.push_back(line);
        EXPECT_EQ(read, c.lines);
    }
}

// The control itself shows the rule's lines, and the memo reads them, however
// the text came in.
TEST_F(ContractTest, ControlShowsTheRulesLinesHoweverTheTextCameIn)
{
    for (const TShownCase& c : ShownCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> rule = RuleLines(c.text);
        ASSERT_GT(rule.size(), 1u);
        const bool shownAsTheRule = std::none_of(c.limits.begin(), c.limits.end(), HasShownLimit);
        {
            SCOPED_TRACE("pasted");
            PasteIntoMemo(*form_->Memo1, c.text);
            if (shownAsTheRule) {
                EXPECT_EQ(Shown(*form_->Memo1), rule);
            }
            EXPECT_EQ(form_->Memo1->Lines.All(), rule);
        }
        {
            SCOPED_TRACE("set by the program");
            form_->Memo1->Lines.Clear();
            form_->Memo1->Lines.Add(c.text);
            if (shownAsTheRule) {
                EXPECT_EQ(Shown(*form_->Memo1), RuleLines(c.text + "\n"));
            }
            EXPECT_EQ(form_->Memo1->Lines.All(), RuleLines(c.text + "\n"));
        }
        // Tab moves the focus on; CR LF is one press of Enter.
        if (c.text.find('\t') == std::string::npos) {
            SCOPED_TRACE("typed");
            std::string keys = c.text;
            for (std::size_t at; (at = keys.find("\r\n")) != std::string::npos;)
                keys.erase(at, 1);
            TypeIntoMemo(*form_->Memo1, keys);
            if (shownAsTheRule) {
                EXPECT_EQ(Shown(*form_->Memo1), rule);
            }
            EXPECT_EQ(form_->Memo1->Lines.All(), rule);
        }
    }
}

// A route the rule breaks inside a run scores the same as it shows.
TEST_F(ContractTest, RouteAfterALongRunOfSpacesScoresAsShown)
{
    const std::string text =
        std::string(50, ' ') + std::string(15, 'o') + "g7f7f8f9g9h9i9j9j8j7i7h7g7" + std::string(10, 'z');
    PasteIntoMemo(*form_->Memo1, text);
    PressButton(*form_->Button1);
    EXPECT_EQ(Shown(*form_->Memo1), RuleLines(text));
    EXPECT_EQ(form_->Memo1->Lines.All(), RuleLines(text));
    EXPECT_EQ(Score(), "0");
    PasteIntoMemo(*form_->Memo1, std::string(50, ' ') + Example);
    PressButton(*form_->Button1);
    EXPECT_EQ(Score(), "18");
}

// The route broken after its 45th character reads the same everywhere.
TEST_F(ContractTest, RouteBrokenInsideARunScoresTheSameEverywhere)
{
    const std::string route = "xxxxxxxxxg7,f7,f8,f9,g9,h9,i9,j9,j8,j7,i7,h7,g7";
    Calc(route);
    EXPECT_EQ(form_->Memo1->Lines.All(), (std::vector<std::string>{route.substr(0, 45), "g7"}));
    EXPECT_EQ(Score(), "18");
}

// A line is broken only at a space, never after punctuation: the line after
// "n " fits whole, and the route on it scores.
TEST_F(ContractTest, LinesBreakOnlyAtSpaces)
{
    for (const char mark : {'?', '!', '/', '}', '.', ';', ':', ',', '|', '-'}) {
        SCOPED_TRACE(testing::Message() << "mark " << mark);
        const std::string second = std::string(30, 'x') + "g7,f7,f8,g8,g" + mark + "7";
        Calc("n " + second);
        EXPECT_EQ(form_->Memo1->Lines.All(), (std::vector<std::string>{"n ", second}));
        EXPECT_EQ(Score(), "3");
    }
}

// A run without spaces is broken after its 45th character, here right after
// a row letter, and the reader stops at a cell that does not continue on the
// next line.
TEST_F(ContractTest, LongRunWithoutSpacesIsReadUpToTheBreak)
{
    // A path of neighbouring cells that does not close, so nothing is cut
    // after reading and RouteLen counts the cells read.
    std::string cells;
    const auto add = [&cells](char row, int from, int to) {
        const int step = from <= to ? 1 : -1;
        for (int col = from; col != to + step; col += step)
            cells += row + std::to_string(col);
    };
    add('g', 7, 13);
    add('f', 13, 1);
    add('e', 1, 13);
    add('d', 13, 1);
    TypeIntoMemo(*form_->Memo1, cells);
    const std::string first = form_->Memo1->Lines[0];
    ASSERT_EQ(first, "g7g8g9g10g11g12g13f13f12f11f10f9f8f7f6f5f4f3f");
    EXPECT_EQ(form_->Memo1->Lines[1], cells.substr(45, 45));

    PressButton(*form_->Button1);
    EXPECT_EQ(Score(), "0");
    const int read = RouteLen;
    const std::string_view firstOnly[] = {first};
    EvaluateRoute(firstOnly);
    EXPECT_EQ(read, RouteLen);
    EXPECT_EQ(read, 18);
    EXPECT_EQ(Trace.Stop, TReadStop::ColumnExpected);
    EXPECT_EQ(Trace.StopLine, 1);
}
