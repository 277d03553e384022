// SPDX-License-Identifier: MIT
// What every back end of the platform must do for the window: the memo's lines
// as displayed, the picture's loading errors, the error box, the canvas's pixels.
#include "shown_form.h"
#include "window_driver.h"

#include "app/Unit1.h"
#include "platform/application.h"
#include "evaluation/evaluation.h"
#include "geometry/route_path.h"
#include "platform/graphics.h"
#include "platform/memo_layout.h"
#include "platform/text_utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// A TColor has red in its lowest byte and blue in the highest of the three, the reverse of the
// words the pen tests use.
constexpr TColor Orange = 0x0A9CEB;  // red 235, green 156, blue 10

TRouteVertex RoutePoint(int row, int col) { return {31 * col + 10, 31 * row + 10}; }
TRouteVertex Middle(TRouteVertex a, TRouteVertex b) { return {(a.X + b.X) / 2, (a.Y + b.Y) / 2}; }

// A bitmap's pixels, copied.
struct TSnapshot {
    // A snapshot keeps its own pixels, so it can be compared with the picture after a later "Calc"
    // has redrawn it. Equality takes in both sizes and the whole pixel list.
    int Width = 0;
    int Height = 0;
    std::vector<TColor> Pixels;

    explicit TSnapshot(const TBitmap& bitmap) : Width(bitmap.Width()), Height(bitmap.Height())
    {
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                Pixels.push_back(bitmap.Pixel(x, y));
    }
    TColor At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Width + x)]; }
    TColor At(TRouteVertex p) const { return At(p.X, p.Y); }
    bool operator==(const TSnapshot&) const = default;
};

// Decoded from the file's bytes as loading it does: the page reads its files
// only for a press of "Calc".
TSnapshot FilePicture()
{
    // The name is relative, so the working directory must hold the picture when this is called.
    std::ifstream file("kucica.bmp", std::ios::binary);
    const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>{file}, std::istreambuf_iterator<char>{});
    return TSnapshot(*TBitmap::FromFileBytes(bytes));
}

double Distance(TRouteVertex p, TRouteVertex a, TRouteVertex b)
{
    const double abx = b.X - a.X, aby = b.Y - a.Y;
    const double length2 = abx * abx + aby * aby;
    const double t = length2 == 0 ? 0 : std::clamp(((p.X - a.X) * abx + (p.Y - a.Y) * aby) / length2, 0.0, 1.0);
    return std::hypot(p.X - (a.X + t * abx), p.Y - (a.Y + t * aby));
}

std::vector<TRouteVertex> Polyline()
{
    std::vector<TRouteVertex> points{{233, 233}};
    for (int k = 1; k <= RouteLen; ++k)
        points.push_back(RoutePoint(Route[k].Row, Route[k].Col));
    return points;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before "Calc" reads it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Thirteen cells that close on g7, in 50 characters: too long for one displayed line of 45, so the
// memo wraps it.
const char* const Example = "g7, f7, f8, f9, g9, h9, i9, j9, j8, j7, i7, h7, g7";

// The shared rule's lines for a whole text.
std::vector<std::string> RuleLines(const std::string& text)
{
    const std::u16string units = ToUtf16(text);
    memo_layout::TDisplayedLines walk(units);
    std::vector<std::string> lines;
    for (std::u16string_view line; walk.Next(line);)
        lines.push_back(ToUtf8(line));
    return lines;
}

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

class ContractTest : public ShownFormTest {
protected:
    void SetUp() override
    {
        errors_.clear();
        // Set before the form is made, so an error raised during the base SetUp is recorded too.
        Application->OnException = [this](const std::string& message) { errors_.push_back(message); };
        ShownFormTest::SetUp();
    }

    void TearDown() override
    {
        ShownFormTest::TearDown();
        // The handler holds this fixture's address and Application outlives the fixture, so it
        // must be dropped. It goes last, so errors while the form is taken down are still
        // recorded.
        Application->OnException = nullptr;
    }

    void Calc(const std::string& route)
    {
        // The tests count on typing to replace the memo's old text, not to add to it.
        TypeIntoMemo(*form_->Memo1, route);
        PressButton(*form_->Button1);
    }
    std::string Score() const { return form_->Edit1->Text(); }
    TSnapshot Picture() const { return TSnapshot(form_->Image1->Picture().Bitmap()); }

    std::vector<std::string> errors_;
};

TEST_F(ContractTest, ControlsSitWhereTheLayoutPutsThem)
{
    struct Case {
        const char* name;
        const TControl* control;
        TDeviceRect bounds;
    };
    const Case cases[] = {
        {"Image1", form_->Image1, {24, 24, 457, 457}},
        {"Memo1", form_->Memo1, {512, 24, 481, 457}},
        {"Edit1", form_->Edit1, {352, 512, 129, 32}},
        {"Button1", form_->Button1, {512, 504, 75, 65}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TDeviceRect shown = DeviceBounds(*c.control);
        EXPECT_EQ(shown.Left, c.bounds.Left);
        EXPECT_EQ(shown.Top, c.bounds.Top);
        EXPECT_EQ(shown.Width, c.bounds.Width);
        EXPECT_EQ(shown.Height, c.bounds.Height);
    }
    EXPECT_EQ(form_->Image1->TabOrder(), -1);
    EXPECT_EQ(form_->Memo1->TabOrder(), 0);
    EXPECT_EQ(form_->Edit1->TabOrder(), 1);
    EXPECT_EQ(form_->Button1->TabOrder(), 2);
}

// Lines step by the Windows box's line height on every system, so every box
// shows as many of them.
TEST_F(ContractTest, EveryBoxShowsAsManyLines)
{
    std::string text;
    for (int i = 1; i <= 40; ++i)
        text += "g" + std::to_string(i) + "\n";
    PasteIntoMemo(*form_->Memo1, text);
    const TShownLineSpacing spacing = ShownLineSpacing(*form_->Memo1);
    EXPECT_EQ(spacing.Pitch, memo_layout::LineHeight);
    EXPECT_EQ(spacing.Visible, 25);
}

// The page lets Tab leave it after its last control, as a page must.
//
// The caret starts where the system's box puts it, at the start of the text;
// Tab goes round the controls in their tab order, the picture never among
// them, and coming back into the route box leaves its text and caret alone.
TEST_F(ContractTest, TabGoesRoundTheControlsAndLeavesTheRouteAsItWas)
{
    EXPECT_EQ(FocusedNativeHandle(), form_->Memo1->NativeHandle());
    EXPECT_EQ(MemoSelection(*form_->Memo1), (TMemoSelection{0, 0}));

    TypeIntoMemo(*form_->Memo1, Example);
    const TMemoSelection typed = MemoSelection(*form_->Memo1);
    ASSERT_GT(typed.Start, 0);
    ASSERT_EQ(typed.Start, typed.End);
    std::vector<const void*> round = {form_->Edit1->NativeHandle(), form_->Button1->NativeHandle()};
#ifdef __EMSCRIPTEN__
    round.push_back(nullptr);  // out of the page, and in again at its first control
#endif
    round.push_back(form_->Memo1->NativeHandle());
    for (const void* next : round) {
        PressTab();
        EXPECT_EQ(FocusedNativeHandle(), next);
    }
    EXPECT_EQ(MemoSelection(*form_->Memo1), typed);
    EXPECT_EQ(form_->Memo1->Lines.All(), RuleLines(Example));
}

TEST_F(ContractTest, MemoLinesAreTheLinesAsDisplayed)
{
    EXPECT_EQ(
        form_->Memo1->Lines.All(), (std::vector<std::string>{"g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,", "i7, h7, g7"}));
    // The form opens with a route in the memo but no score; the evaluation waits for the button.
    EXPECT_EQ(Score(), "0");

    struct Case {
        const char* name;
        std::string typed;
        std::vector<std::string> lines;
    };
    // A line break ends a line and does not open a new one: "\n\n" is two empty lines, not three,
    // and an empty box has none.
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
    // Wrapping drops and adds nothing, so the displayed lines joined are the typed text. The break
    // falls after "i7, ", at 44 characters, since "h7," would end at 47.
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
    // Some of these worked out: 45 x's and a space do not fit, and the 45th x has a space right
    // after it, so the break moves back to 44. Five tabs reach column 40, so five more characters
    // fill the line and a sixth sends the run to the next one. In the last case "yyy" and its tab
    // take 8 columns and 37 x's make 45; were the stops counted from the start of the text, the
    // tab would be 8 wide and the line would not fit.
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
            // Add appends, so the lines of the case before have to go first.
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
    // Nine x's and twelve cells of three characters make 45, so the break falls just after a comma
    // and the last cell stays whole. The x's in front do not keep the route from being read.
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
        // 30 + 13 + 1 + 1 = 45 characters, exactly a full line. With "n " in front it is 47, so a
        // break is needed, and the mark near the end would tempt a system that breaks after
        // punctuation. The mark stands between the row letter and the column, and the cell must
        // still be read as g7.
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
    // Both ends are included and the columns may run down as well as up; add('f', 13, 1) joins on
    // below g13, which keeps the path unbroken.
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
    // Seven cells of g take 18 characters, f13 to f10 take 12 and f9 to f3 take 14, which is 44;
    // the 45th is the f of f2. That leaves 7 + 4 + 7 = 18 whole cells on the line.
    ASSERT_EQ(first, "g7g8g9g10g11g12g13f13f12f11f10f9f8f7f6f5f4f3f");
    EXPECT_EQ(form_->Memo1->Lines[1], cells.substr(45, 45));

    PressButton(*form_->Button1);
    EXPECT_EQ(Score(), "0");
    // Kept aside because EvaluateRoute below overwrites RouteLen. Equal counts show that the lines
    // after the first added nothing.
    const int read = RouteLen;
    const std::string_view firstOnly[] = {first};
    EvaluateRoute(firstOnly);
    EXPECT_EQ(read, RouteLen);
    EXPECT_EQ(read, 18);
    // Trace now tells of the evaluation of the first line alone, whose closing f has no column
    // after it.
    EXPECT_EQ(Trace.Stop, TReadStop::ColumnExpected);
    EXPECT_EQ(Trace.StopLine, 1);
}

TEST_F(ContractTest, UnreadablePictureFilesEndCalcAndKeepThePicture)
{
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        std::string error;
    };
    const Case cases[] = {
        {"missing", [](const auto& p) { std::filesystem::remove(p); }, "Cannot open file kucica.bmp"},
        {"directory",
            [](const auto& p) {
                std::filesystem::remove(p);
                std::filesystem::create_directory(p);
            },
            "Cannot open file kucica.bmp"},
        {"13 bytes", [](const auto& p) { WriteFile(p, "BM34567890123"); }, "Stream read error"},
        {"not a bitmap", [](const auto& p) { WriteFile(p, std::string(200, 'x')); }, "Bitmap image is not valid"},
    };
    PressButton(*form_->Button1);
    ASSERT_EQ(Score(), "18");
    const TSnapshot before = Picture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors_.clear();
        c.make(folder_.Path() / "kucica.bmp");
        Calc("g7, f7, g7");
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_EQ(errors_[0], c.error);
        EXPECT_EQ(Score(), "18");
        EXPECT_TRUE(Picture() == before);
        std::filesystem::remove_all(folder_.Path() / "kucica.bmp");
        PutPictureFile();
        Calc(Example);
        ASSERT_EQ(Score(), "18");
    }
}

// A file of 0 bytes is no error: the picture becomes empty, the route drawn on
// it shows nothing, the score is written and the form shows where the picture
// was, until a good file brings the picture back.
TEST_F(ContractTest, EmptyPictureFileGivesAnEmptyPicture)
{
    constexpr TColor FormColor = 10716276;
    WriteFile(folder_.Path() / "kucica.bmp", "");
    Calc(Example);
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(Score(), "18");
    EXPECT_EQ(form_->Image1->Picture().Bitmap().Width(), 0);
    EXPECT_EQ(form_->Image1->Picture().Bitmap().Height(), 0);
    const TShownPixels shown = ShownPixels(*form_->Image1);
    ASSERT_GT(shown.Pixels.size(), 0u);
    EXPECT_EQ(std::count(shown.Pixels.begin(), shown.Pixels.end(), FormColor),
        static_cast<std::ptrdiff_t>(shown.Pixels.size()));

    Calc("g7, f7, g7");
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(Score(), "1");

    PutPictureFile();
    Calc(Example);
    EXPECT_EQ(Score(), "18");
    const TSnapshot clean = FilePicture();
    ASSERT_EQ(Picture().Width, clean.Width);
    EXPECT_EQ(Picture().At(40, 40), clean.At(40, 40));
    EXPECT_EQ(ShownPixels(*form_->Image1).At(40, 40), clean.At(40, 40));
}

TEST_F(ContractTest, DefaultErrorBoxShowsTheTextAndTheProgramCarriesOn)
{
    // With the fixture's handler in place the error would go to errors_ and no box would appear.
    Application->OnException = nullptr;
    PressButton(*form_->Button1);
    const TSnapshot before = Picture();
    std::filesystem::remove(folder_.Path() / "kucica.bmp");

    // The failing "Calc" is passed in as an action because the box comes up while it is still
    // running and has to be answered from there.
    const TErrorBoxSeen box = AnswerErrorBox([this] { Calc("g7, f7, g7"); });
    ASSERT_TRUE(box.Shown);
    // The box ends the message with a full stop, which the text given to OnException does not
    // have.
    EXPECT_EQ(box.Text, "Cannot open file kucica.bmp.");
    EXPECT_EQ(box.Title, Application->Title());
    EXPECT_TRUE(box.StopIcon);
    EXPECT_EQ(box.Buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(Score(), "18");
    EXPECT_TRUE(Picture() == before);

    PutPictureFile();
    // The memo still holds "g7, f7, g7" from the failed try, so the press alone now scores it.
    PressButton(*form_->Button1);
    EXPECT_EQ(Score(), "1");
}

TEST_F(ContractTest, ExampleRouteIsOrangeAndNothingFarFromItChanges)
{
    PressButton(*form_->Button1);
    ASSERT_EQ(Score(), "18");
    ASSERT_EQ(RouteLen, 13);
    const TSnapshot drawn = Picture();
    const TSnapshot clean = FilePicture();
    ASSERT_EQ(drawn.Width, 455);
    ASSERT_EQ(drawn.Height, 452);
    const std::vector<TRouteVertex> line = Polyline();
    for (std::size_t i = 1; i < line.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "segment " << i);
        EXPECT_EQ(drawn.At(line[i]), Orange);
        EXPECT_EQ(drawn.At(Middle(line[i - 1], line[i])), Orange);
    }
    int changed = 0;
    for (int y = 0; y < drawn.Height; ++y)
        for (int x = 0; x < drawn.Width; ++x) {
            if (drawn.At(x, y) == clean.At(x, y))
                continue;
            ++changed;
            double nearest = 1e9;
            for (std::size_t i = 1; i < line.size(); ++i)
                nearest = std::min(nearest, Distance({x, y}, line[i - 1], line[i]));
            EXPECT_LE(nearest, 2.5) << x << "," << y;
            EXPECT_EQ(drawn.At(x, y), Orange) << x << "," << y;
        }
    EXPECT_GT(changed, 3 * 31 * 12);

    // The pen's round ends make round joins: at every corner the 3 x 3
    // square around the point is orange but for its outermost pixel.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (std::size_t i = 2; i + 1 < line.size(); ++i) {
        const TRouteVertex in{sign(line[i].X - line[i - 1].X), sign(line[i].Y - line[i - 1].Y)};
        const TRouteVertex out{sign(line[i + 1].X - line[i].X), sign(line[i + 1].Y - line[i].Y)};
        if (in.X == out.X && in.Y == out.Y)
            continue;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const bool outermost = dx == in.X - out.X && dy == in.Y - out.Y;
                const TRouteVertex p{line[i].X + dx, line[i].Y + dy};
                EXPECT_EQ(drawn.At(p), outermost ? clean.At(p) : Orange) << "point " << i << " " << dx << "," << dy;
            }
    }
}

TEST_F(ContractTest, ShortAndEmptyRoutesDrawOnlyWhatTheyHold)
{
    Calc("g7");
    ASSERT_EQ(RouteLen, 1);
    const TSnapshot stroke = Picture();
    const TSnapshot clean = FilePicture();
    for (const TRouteVertex p : {TRouteVertex{227, 227}, TRouteVertex{230, 230}, TRouteVertex{233, 233}})
        EXPECT_EQ(stroke.At(p), Orange) << p.X << "," << p.Y;
    for (int y = 0; y < stroke.Height; ++y)
        for (int x = 0; x < stroke.Width; ++x)
            if (stroke.At(x, y) != clean.At(x, y)) {
                EXPECT_TRUE(x >= 225 && x <= 235 && y >= 225 && y <= 235) << x << "," << y;
            }

    Calc("");
    EXPECT_EQ(RouteLen, 0);
    EXPECT_TRUE(Picture() == clean);
}
