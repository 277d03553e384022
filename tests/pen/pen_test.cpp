// SPDX-License-Identifier: MIT
// The pen's shape, drawn small enough to read; that it is the system's own,
// pixel for pixel, is checked against the system in pen_gdi_test.cpp.
#include "platform/pen.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Draws lines with DrawPenLine into small blank bitmaps and compares the results as text pictures.
// Draw does the conversion for the first two tests: one holds its pictures against expected ones,
// the other compares lines with distant ends with short lines that cover the same pixels. The last
// test calls the pen directly, because an empty bitmap has no picture to compare.
constexpr std::uint32_t Ink = 0x00EB9C0A;
// Any value other than Ink or Paper in a pixel, even one that differs only in the top byte, is
// reported by Draw.
constexpr std::uint32_t Paper = 0x00FFFFFF;

// The order of the ends matters: a thin line leaves out its end point X1, Y1, and a tie is settled
// by the direction of travel.
struct TLine {
    int X0, Y0, X1, Y1;
};

// The pen drawn along each line in turn on a blank bitmap, as rows of '#'
// (drawn) and '.' (untouched).
std::vector<std::string> Draw(int width, int height, int penWidth, const std::vector<TLine>& lines)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Paper);
    // The target only points into the vector, which therefore must not be resized while lines are
    // drawn.
    const TPixelBuffer target{pixels.data(), width, height};
    // All lines share one bitmap, so the picture shows them joined, as the corner case needs.
    for (const TLine& l : lines)
        DrawPenLine(target, penWidth, Ink, l.X0, l.Y0, l.X1, l.Y1);
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            // Pixels lie row by row from the top: in a bitmap 16 wide, x 3, y 2 is word 35.
            const std::uint32_t word = pixels[static_cast<std::size_t>(y * width + x)];
            // EXPECT is used because an ASSERT cannot return from a function that has a result.
            EXPECT_TRUE(word == Ink || word == Paper) << x << "," << y;
            row += word == Ink ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST(PenTest, ShapesOfThinAndWideLines)
{
    struct Case {
        const char* name;
        int penWidth;
        std::vector<TLine> lines;
        std::vector<std::string> picture;
    };
    // Shared by both directions of the diagonal, so the wide pen has to give the same pixels
    // either way.
    const std::vector<std::string> diagonal = {
        "..........",
        "..###.....",
        ".#####....",
        ".######...",
        "..######..",
        "...######.",
        "....####..",
        ".....####.",
        ".......#..",
        "..........",
    };
    // The thin tie, traced: from (0,0) to (4,1) the line is exactly between the rows at x 2. Going
    // right, x 2 stays on row 0 and only x 3 is on row 1, as the end x 4 is left out. Going back,
    // x 4 and 3 are on row 1, x 2 and 1 on row 0, and x 0 is left out.
    const Case cases[] = {
        {"thin: the last pixel is left out", 1, {{1, 1, 5, 1}}, {".......", ".####..", "......."}},
        {"thin, a tie halfway: the step comes late going right", 1, {{0, 0, 4, 1}}, {"###...", "...#..", "......"}},
        {"thin, the same tie going left and up: the step comes early", 1, {{4, 1, 0, 0}},
            {".##...", "...##.", "......"}},
        {"thin, zero length: nothing", 1, {{2, 1, 2, 1}}, {".....", ".....", "....."}},
        {"width 0 draws as 1", 0, {{1, 1, 5, 1}}, {".......", ".####..", "......."}},
        {"width 3, zero length: a round dot", 3, {{3, 2, 3, 2}},
            {".......", "...#...", "..###..", "...#...", "......."}},
        {"width 4, zero length: the dot's centre is right and below the point", 4, {{4, 3, 4, 3}},
            {"........", "...##...", "..####..", "..####..", "...##...", "........"}},
        {"width 3 along a row: round at both ends alike", 3, {{2, 2, 8, 2}},
            {"...........", "..#######..", ".#########.", "..#######..", "..........."}},
        {"width 3 along a column, drawn upwards", 3, {{2, 6, 2, 2}},
            {".....", "..#..", ".###.", ".###.", ".###.", ".###.", ".###.", "..#..", "....."}},
        {"width 3, diagonal", 3, {{2, 2, 7, 7}}, diagonal},
        {"width 3, the same diagonal the other way", 3, {{7, 7, 2, 2}}, diagonal},
        {"width 3, a corner: the join leaves the outermost pixel out", 3, {{2, 2, 6, 2}, {6, 2, 6, 6}},
            {"..........", "..#####...", ".#######..", "..######..", ".....###..", ".....###..", ".....###..",
                "......#..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The picture sets the bitmap's size, so it needs at least one row and all its rows must
        // be equally long. Its blank margins are compared too and catch stray pixels.
        const int width = static_cast<int>(c.picture[0].size());
        const int height = static_cast<int>(c.picture.size());
        EXPECT_EQ(Draw(width, height, c.penWidth, c.lines), c.picture);
    }
}

// Lines are clipped at the bitmap's edges however far off their ends lie,
// with the pixels inside the same as for a line ending just outside, and in
// no more time.
TEST(PenTest, FarOffEndsAreClippedExactly)
{
    // windows.h defines far and near as macros, so including it here would break these two
    // members.
    struct Case {
        const char* name;
        TLine far;
        TLine near;  // the same pixels inside
    };
    // Both lines of a case lie on the same straight line. For the anti-diagonal, x + y is 15 at
    // all four ends, so it crosses the 16 x 16 bitmap from corner to corner. The full span from
    // INT_MIN to INT_MAX is 4294967295, more than a 32-bit int holds.
    const Case cases[] = {
        {"diagonal through the whole int range", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-20, -20, 40, 40}},
        {"the other way", {INT_MAX, INT_MAX, INT_MIN, INT_MIN}, {40, 40, -20, -20}},
        {"along a row", {INT_MIN, 5, INT_MAX, 5}, {-20, 5, 40, 5}},
        {"along a column, upwards", {7, INT_MAX, 7, INT_MIN}, {7, 40, 7, -20}},
        {"anti-diagonal", {INT_MIN + 16, INT_MAX, INT_MAX, INT_MIN + 16}, {-20, 35, 35, -20}},
    };
    for (const int penWidth : {1, 3, 5}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", width " << penWidth);
            const std::vector<std::string> picture = Draw(16, 16, penWidth, {c.far});
            EXPECT_EQ(picture, Draw(16, 16, penWidth, {c.near}));
            // Two blank pictures would also be equal, so this makes sure that something was drawn.
            EXPECT_NE(picture, Draw(16, 16, penWidth, {}));
        }
        SCOPED_TRACE(testing::Message() << "width " << penWidth);
        const std::vector<std::string> blank = Draw(16, 16, penWidth, {});
        EXPECT_EQ(Draw(16, 16, penWidth, {{INT_MIN, INT_MAX, INT_MAX, INT_MAX}}), blank);
        EXPECT_EQ(Draw(16, 16, penWidth, {{INT_MIN, INT_MIN, INT_MIN, INT_MAX}}), blank);
        EXPECT_EQ(Draw(16, 16, penWidth, {{-40, 20, 20, 80}}), blank);  // passes by the bottom left corner
        // A wide pen draws a dot even for a line of no length, and here the dot's outer edge lies
        // beyond the int range.
        EXPECT_EQ(Draw(16, 16, penWidth, {{INT_MAX, INT_MAX, INT_MAX, INT_MAX}}), blank);
    }
}

TEST(PenTest, EmptyBitmapDrawsNothing)
{
    DrawPenLine(TPixelBuffer{}, 3, Ink, -5, -5, 5, 5);
    // This one word stands behind both buffers that are empty in a single direction, so a pixel
    // written at its address would show.
    std::uint32_t word = Paper;
    DrawPenLine(TPixelBuffer{&word, 0, 1}, 3, Ink, 0, 0, 0, 0);
    DrawPenLine(TPixelBuffer{&word, 1, 0}, 1, Ink, 0, 0, 5, 0);
    EXPECT_EQ(word, Paper);
}
