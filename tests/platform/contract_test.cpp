// SPDX-License-Identifier: MIT
// What every back end of the platform must do for the window: the memo's lines
// as displayed, the picture's loading errors, the error box, the canvas's pixels.
#include "window_driver.h"

#include "Unit1.h"
#include "application.h"
#include "evaluation.h"
#include "graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr TColor Orange = 0x0A9CEB;  // red 235, green 156, blue 10

struct TPoint {
    int X;
    int Y;
};

TPoint RoutePoint(int row, int col) { return {31 * col + 10, 31 * row + 10}; }
TPoint Middle(TPoint a, TPoint b) { return {(a.X + b.X) / 2, (a.Y + b.Y) / 2}; }

// A bitmap's pixels, copied.
struct TSnapshot {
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
    TColor At(TPoint p) const { return At(p.X, p.Y); }
    bool operator==(const TSnapshot&) const = default;
};

TSnapshot FilePicture()
{
    TPicture picture([] {});
    picture.LoadFromFile("kucica.bmp");
    return TSnapshot(picture.Bitmap());
}

double Distance(TPoint p, TPoint a, TPoint b)
{
    const double abx = b.X - a.X, aby = b.Y - a.Y;
    const double length2 = abx * abx + aby * aby;
    const double t = length2 == 0 ? 0 : std::clamp(((p.X - a.X) * abx + (p.Y - a.Y) * aby) / length2, 0.0, 1.0);
    return std::hypot(p.X - (a.X + t * abx), p.Y - (a.Y + t * aby));
}

std::vector<TPoint> Polyline()
{
    std::vector<TPoint> points{{233, 233}};
    for (int k = 1; k <= RouteLen; ++k)
        points.push_back(RoutePoint(Route[k].Row, Route[k].Col));
    return points;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

const char* const Example = "g7, f7, f8, f9, g9, h9, i9, j9, j8, j7, i7, h7, g7";

}  // namespace

class ContractTest : public testing::Test {
protected:
    void SetUp() override
    {
        previousDir_ = std::filesystem::current_path();
        dir_ = std::filesystem::temp_directory_path() /
               ("lorvane-contract-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
        PutPictureFile();
        errors_.clear();
        Application->OnException = [this](const std::string& message) { errors_.push_back(message); };
        form_ = std::make_unique<TForm1>();
        form_->OnCreate();
        ShowForm(*form_);
    }

    void TearDown() override
    {
        form_.reset();
        Application->OnException = nullptr;
        std::filesystem::current_path(previousDir_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    void PutPictureFile()
    {
        std::filesystem::copy_file(
            LORVANE_PICTURE_FILE, dir_ / "kucica.bmp", std::filesystem::copy_options::overwrite_existing);
    }

    void Calc(const std::string& route)
    {
        TypeIntoMemo(*form_->Memo1, route);
        PressButton(*form_->Button1);
    }
    std::string Score() const { return form_->Edit1->Text(); }
    TSnapshot Picture() const { return TSnapshot(form_->Image1->Picture().Bitmap()); }

    std::filesystem::path dir_;
    std::filesystem::path previousDir_;
    std::unique_ptr<TForm1> form_;
    std::vector<std::string> errors_;
};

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

TEST_F(ContractTest, RouteTypedOnOneLineWrapsAtSpacesAndStillScores)
{
    Calc(Example);
    const std::vector<std::string> lines = form_->Memo1->Lines.All();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0] + lines[1], Example);
    EXPECT_EQ(lines[0].back(), ' ');  // broken after a separator, the space kept
    EXPECT_EQ(Score(), "18");
}

// A line is broken only at a space, never after punctuation: the 49
// characters do not fit, and the break falls at the space after "n". Where
// the 46 characters after it fit on a line (Qt's box does; the system's edit
// control, with whole-pixel advances of the monospaced font, holds fewer),
// they are read as one line and score.
TEST_F(ContractTest, LinesBreakOnlyAtSpaces)
{
    for (const char mark : {'?', '!', '/', '}', '.', ';', ':', ',', '|', '-'}) {
        SCOPED_TRACE(testing::Message() << "mark " << mark);
        const std::string second = std::string(31, 'x') + "g7,f7,f8,g8,g" + mark + "7";
        TypeIntoMemo(*form_->Memo1, second);
        const std::vector<std::string> alone = form_->Memo1->Lines.All();
        const bool fits = alone.size() == 1;
        Calc("n " + second);
        const std::vector<std::string> lines = form_->Memo1->Lines.All();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "n ");
        if (fits) {
            EXPECT_EQ(Score(), "3");
            EXPECT_EQ(lines, (std::vector<std::string>{"n ", second}));
        } else {
            // The rest is laid out as it is on a line of its own.
            EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), alone);
        }
    }

    // Nor does a run with no space break after its punctuation: it fills the line.
    const std::string run = std::string(30, 'x') + "," + std::string(30, 'x');
    TypeIntoMemo(*form_->Memo1, run);
    const std::vector<std::string> runLines = form_->Memo1->Lines.All();
    ASSERT_EQ(runLines.size(), 2u);
    EXPECT_GT(runLines[0].size(), 31u);
    EXPECT_EQ(runLines[0] + runLines[1], run);
}

// A run without spaces is broken wherever the line is full, here right after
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
    // Leading letters the reader drops move the break until it falls right
    // after a row letter, whatever the font's width.
    std::string first;
    int pad = 0;
    for (; pad < 3; ++pad) {
        TypeIntoMemo(*form_->Memo1, std::string(static_cast<std::size_t>(pad), 'x') + cells);
        first = form_->Memo1->Lines[0];
        if (!first.empty() && first.back() >= 'a' && first.back() <= 'm')
            break;
    }
    ASSERT_LT(pad, 3) << first;
    ASSERT_GT(form_->Memo1->Lines.Count(), 1);
    EXPECT_TRUE((std::string(static_cast<std::size_t>(pad), 'x') + cells).starts_with(first + form_->Memo1->Lines[1]));

    PressButton(*form_->Button1);
    EXPECT_EQ(Score(), "0");
    const int read = RouteLen;
    const std::string_view firstOnly[] = {first};
    EvaluateRoute(firstOnly);
    EXPECT_EQ(read, RouteLen);
    EXPECT_GT(read, 10);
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
        c.make(dir_ / "kucica.bmp");
        Calc("g7, f7, g7");
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_EQ(errors_[0], c.error);
        EXPECT_EQ(Score(), "18");
        EXPECT_TRUE(Picture() == before);
        std::filesystem::remove_all(dir_ / "kucica.bmp");
        PutPictureFile();
        Calc(Example);
        ASSERT_EQ(Score(), "18");
    }
}

TEST_F(ContractTest, DefaultErrorBoxShowsTheTextAndTheProgramCarriesOn)
{
    Application->OnException = nullptr;
    PressButton(*form_->Button1);
    const TSnapshot before = Picture();
    std::filesystem::remove(dir_ / "kucica.bmp");

    const TErrorBoxSeen box = AnswerErrorBox([this] { Calc("g7, f7, g7"); });
    ASSERT_TRUE(box.Shown);
    EXPECT_EQ(box.Text, "Cannot open file kucica.bmp.");
    EXPECT_EQ(box.Title, Application->Title());
    EXPECT_TRUE(box.StopIcon);
    EXPECT_EQ(box.Buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(Score(), "18");
    EXPECT_TRUE(Picture() == before);

    PutPictureFile();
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
            EXPECT_LE(nearest, 2.5) << x << "," << y;
            EXPECT_EQ(drawn.At(x, y), Orange) << x << "," << y;
        }
    EXPECT_GT(changed, 3 * 31 * 12);

    // The pen's round ends make round joins: at every corner the 3 x 3
    // square around the point is orange but for its outermost pixel.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (std::size_t i = 2; i + 1 < line.size(); ++i) {
        const TPoint in{sign(line[i].X - line[i - 1].X), sign(line[i].Y - line[i - 1].Y)};
        const TPoint out{sign(line[i + 1].X - line[i].X), sign(line[i + 1].Y - line[i].Y)};
        if (in.X == out.X && in.Y == out.Y)
            continue;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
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
    for (const TPoint p : {TPoint{227, 227}, TPoint{230, 230}, TPoint{233, 233}})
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
