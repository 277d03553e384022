// SPDX-License-Identifier: MIT
// What every back end of the platform must do for the window: the memo's lines
// as displayed, the picture's loading errors, the error box, the canvas's pixels.
#include "shown_form.h"
#include "window_driver.h"

#include "Unit1.h"
#include "application.h"
#include "evaluation.h"
#include "graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A TColor has red in its lowest byte and blue in the highest of the three, the reverse of the
// words the pen tests use.
constexpr TColor Orange = 0x0A9CEB;  // red 235, green 156, blue 10

struct TPoint {
    int X;
    int Y;
};

// Rows and columns count from 1 and cells are 31 pixels apart; the column gives X and the row Y.
// Cell g7, row 7 and column 7, is at 31 * 7 + 10 = 227 both ways.
TPoint RoutePoint(int row, int col) { return {31 * col + 10, 31 * row + 10}; }
TPoint Middle(TPoint a, TPoint b) { return {(a.X + b.X) / 2, (a.Y + b.Y) / 2}; }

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
    // There is no range check: x and y must lie inside the bitmap, or the index lands in another
    // row or past the end.
    TColor At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Width + x)]; }
    TColor At(TPoint p) const { return At(p.X, p.Y); }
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

// The distance from p to the segment, not to the endless line: t is the place of the foot along a
// to b, held to 0..1. With a (0,0), b (10,0) and p (13,4), t is 1.3, held to 1, and the distance
// is 5. Equal ends would divide by zero, so t is then 0.
double Distance(TPoint p, TPoint a, TPoint b)
{
    const double abx = b.X - a.X, aby = b.Y - a.Y;
    const double length2 = abx * abx + aby * aby;
    const double t = length2 == 0 ? 0 : std::clamp(((p.X - a.X) * abx + (p.Y - a.Y) * aby) / length2, 0.0, 1.0);
    return std::hypot(p.X - (a.X + t * abx), p.Y - (a.Y + t * aby));
}

std::vector<TPoint> Polyline()
{
    // The line starts at the fixed point (233,233), so route cell k, counted from 1, is points[k].
    // Route and RouteLen are globals left by the last evaluation; call this after the "Calc" it is
    // meant to describe.
    std::vector<TPoint> points{{233, 233}};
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

// The reader "Calc" uses hands out exactly the lines that Count and the
// index give.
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
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        TypeIntoMemo(*form_->Memo1, text);
        std::vector<std::string> read;
        // The reader is a callable that fills in one line a call and returns false once there are
        // no more.
        const auto next = form_->Memo1->Lines.Reader();
        for (std::string line; next(line);)
            read.push_back(line);
        EXPECT_EQ(read, form_->Memo1->Lines.All());
        // This has to stop the test on a mismatch, because the loop below indexes the memo by the
        // reader's count.
        ASSERT_EQ(static_cast<int>(read.size()), form_->Memo1->Lines.Count());
        for (std::size_t i = 0; i < read.size(); ++i)
            EXPECT_EQ(read[i], form_->Memo1->Lines[static_cast<int>(i)]);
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
    // A bitmap file starts with a header of 14 bytes. The 13 bytes begin with the right "BM", so
    // it is their length that fails; the 200 x's are long enough but lack that mark.
    const Case cases[] = {
        {"missing", [](const auto& p) { std::filesystem::remove(p); }, "Cannot open file kucica.bmp"},
        {"directory",
            [](const auto& p) {
                std::filesystem::remove(p);
                // The name must be free before the directory can be made, hence the remove first.
                std::filesystem::create_directory(p);
            },
            "Cannot open file kucica.bmp"},
        {"empty", [](const auto& p) { WriteFile(p, ""); }, "Stream read error"},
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
        // This route would score 1. A score still at 18 and an unchanged picture show that "Calc"
        // ended before it altered either.
        Calc("g7, f7, g7");
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_EQ(errors_[0], c.error);
        EXPECT_EQ(Score(), "18");
        EXPECT_TRUE(Picture() == before);
        // One of the cases leaves a directory under this name, which must go before the picture
        // file can be put back. The "Calc" after that shows that an error does not spoil the next
        // run.
        std::filesystem::remove_all(folder_.Path() / "kucica.bmp");
        PutPictureFile();
        Calc(Example);
        ASSERT_EQ(Score(), "18");
    }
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
    // Built from the globals that the press above has just filled; another evaluation in between
    // would make it describe a different picture.
    const std::vector<TPoint> line = Polyline();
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
            // Room for half the pen's width and rounding: a changed pixel farther away belongs to
            // no segment.
            EXPECT_LE(nearest, 2.5) << x << "," << y;
            EXPECT_EQ(drawn.At(x, y), Orange) << x << "," << y;
        }
    // Twelve steps of 31 pixels, three pixels wide, make 1116. The check sets a floor, so that a
    // thinner line, which would pass the distance test, fails here.
    EXPECT_GT(changed, 3 * 31 * 12);

    // The pen's round ends make round joins: at every corner the 3 x 3
    // square around the point is orange but for its outermost pixel.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    // Starts at 2 to leave out the join between the slanting opening stroke and the route; the
    // last point has no segment after it and so no corner.
    for (std::size_t i = 2; i + 1 < line.size(); ++i) {
        const TPoint in{sign(line[i].X - line[i - 1].X), sign(line[i].Y - line[i - 1].Y)};
        const TPoint out{sign(line[i + 1].X - line[i].X), sign(line[i + 1].Y - line[i].Y)};
        if (in.X == out.X && in.Y == out.Y)
            continue;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                // The pixel left out lies ahead along the way in and behind along the way out.
                // Going right and then down, in is (1,0) and out is (0,1), so it is at (1,-1), the
                // upper right.
                const bool outermost = dx == in.X - out.X && dy == in.Y - out.Y;
                const TPoint p{line[i].X + dx, line[i].Y + dy};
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
    // With a single cell the line is just the stroke from (233,233) to g7 at (227,227); these are
    // its ends and its middle.
    for (const TPoint p : {TPoint{227, 227}, TPoint{230, 230}, TPoint{233, 233}})
        EXPECT_EQ(stroke.At(p), Orange) << p.X << "," << p.Y;
    for (int y = 0; y < stroke.Height; ++y)
        for (int x = 0; x < stroke.Width; ++x)
            if (stroke.At(x, y) != clean.At(x, y)) {
                // The stroke's own square, 227 to 233, with two pixels of margin on each side for
                // the pen's width.
                EXPECT_TRUE(x >= 225 && x <= 235 && y >= 225 && y <= 235) << x << "," << y;
            }

    Calc("");
    EXPECT_EQ(RouteLen, 0);
    // The stroke drawn before is gone, so "Calc" starts again from the file's picture instead of
    // drawing over the last result.
    EXPECT_TRUE(Picture() == clean);
}
