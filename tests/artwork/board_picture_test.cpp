// SPDX-License-Identifier: MIT
#include "artwork/art.h"
#include "artwork/board_picture.h"
#include "artwork/glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Pixels are 32-bit words with alpha in the top byte, then red, green and blue. The tests compare
// whole words, so a pixel of the right shade that is not fully opaque does not match.
constexpr std::uint32_t White = 0xFFFFFFFFu;
constexpr std::uint32_t Black = 0xFF000000u;
constexpr std::uint32_t Orange = 0xFFEB9C0Au;  // red 235, green 156, blue 10

// The grid as the route drawing relies on it, written out rather than taken
// from the artwork's own tables. Cell k (1 to 13) lies between entries k - 1
// and k; the outer entries are the inner pixels of the two-pixel frame.
constexpr std::array<int, 14> BoundsX = {36, 65, 96, 126, 156, 186, 216, 247, 277, 307, 337, 367, 398, 428};
// The gaps between neighbouring entries vary from 29 to 31 pixels, so cell edges have to be looked
// up here and cannot be computed from one pitch. Row 1 has its inner pixels at 34 to 61, which is
// 28 of them.
constexpr std::array<int, 14> BoundsY = {33, 62, 92, 123, 153, 183, 213, 244, 274, 304, 334, 365, 395, 425};

// The two comparisons add the outer pixels of the frame, which the tables leave out: 35 and 429
// across, 32 and 426 down. The count covers the inner frame pixels and the lines between cells.
bool IsLine(const std::array<int, 14>& bounds, int at)
{
    return at == bounds.front() - 1 || at == bounds.back() + 1 || std::ranges::count(bounds, at) > 0;
}

// Labels must tell their rows or columns apart.
void ExpectAllDifferent(const std::vector<std::vector<std::uint32_t>>& labels, const char* what)
{
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_NE(labels[i], labels[j]) << what << " " << i + 1 << " and " << j + 1 << " look alike";
}

// The bounds start inverted, so the first Add sets all four. A box that got no pixel keeps them,
// and its extents and centre mean nothing then; look at Count before using them.
struct TBox {
    int Left = 1 << 20, Top = 1 << 20, Right = -1, Bottom = -1;  // inclusive
    int Count = 0;
    void Add(int x, int y)
    {
        Left = std::min(Left, x);
        Top = std::min(Top, y);
        Right = std::max(Right, x);
        Bottom = std::max(Bottom, y);
        ++Count;
    }
    int Width() const { return Right - Left + 1; }
    int Height() const { return Bottom - Top + 1; }
    // Twice the centre, to stay in integers.
    int CentreX2() const { return Left + Right; }
    int CentreY2() const { return Top + Bottom; }
};

// The picture is rendered once for the suite and shared by its tests, which reach it through
// Picture() as const. It has to stay unchanged, since the later tests read the same object.
class BoardPicture : public testing::Test {
protected:
    static void SetUpTestSuite() { picture_ = new TArtImage(RenderBoardPicture()); }
    static void TearDownTestSuite()
    {
        delete picture_;
        picture_ = nullptr;
    }

    static const TArtImage& Picture() { return *picture_; }

    // Pixels of the region matching the predicate.
    template <class Match>
    static TBox Find(int left, int top, int right, int bottom, Match match)
    {
        // Both ends of the region are included, and the box is in picture coordinates, not
        // relative to the region.
        TBox box;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (match(Picture().At(x, y)))
                    box.Add(x, y);
        return box;
    }

    // Rows and columns count from 1, and the lines themselves are left out: cell (1, 1) is
    // searched from x 37 to 64 and y 34 to 61. Only pixels of exactly this colour count.
    static TBox FindCell(int row, int col, std::uint32_t colour)
    {
        return Find(BoundsX[col - 1] + 1, BoundsY[row - 1] + 1, BoundsX[col] - 1, BoundsY[row] - 1,
            [colour](std::uint32_t p) { return p == colour; });
    }

    // Anything other than opaque white is ink here, so even the palest edge pixel widens the box.
    static TBox FindCellInk(int row, int col)
    {
        return Find(BoundsX[col - 1] + 1, BoundsY[row - 1] + 1, BoundsX[col] - 1, BoundsY[row] - 1,
            [](std::uint32_t p) { return p != White; });
    }

private:
    static TArtImage* picture_;
};

TArtImage* BoardPicture::picture_ = nullptr;

TEST_F(BoardPicture, SizeAndOpaqueWhiteGround)
{
    ASSERT_EQ(Picture().Width, 455);
    ASSERT_EQ(Picture().Height, 452);
    EXPECT_EQ(Picture().Pixels.size(), 455u * 452u);
    EXPECT_EQ(Picture().At(0, 0), White);
    EXPECT_EQ(Picture().At(454, 451), White);
    EXPECT_TRUE(std::ranges::all_of(Picture().Pixels, [](std::uint32_t p) { return p >> 24 == 0xFF; }));
}

// Inside the frame a pixel is black exactly when it lies on a line: every
// pixel of every line, and nothing of the icons or elsewhere.
TEST_F(BoardPicture, GridIsBlackExactlyOnItsLines)
{
    // FAIL leaves the test at the first wrong pixel, so a shifted line gives one message and not
    // hundreds.
    for (int y = 32; y <= 426; ++y)
        for (int x = 35; x <= 429; ++x) {
            const bool line = IsLine(BoundsX, x) || IsLine(BoundsY, y);
            if ((Picture().At(x, y) == Black) != line)
                FAIL() << "pixel (" << x << ", " << y << ") " << (line ? "is not black" : "is black");
        }
}

TEST_F(BoardPicture, OutsideTheGridOnlyGreyLabelsInTheirBands)
{
    for (int y = 0; y < 452; ++y)
        for (int x = 0; x < 455; ++x) {
            const std::uint32_t p = Picture().At(x, y);
            const bool grid = x >= 35 && x <= 429 && y >= 32 && y <= 426;
            const bool numbers = y >= 11 && y <= 22 && x >= 37 && x <= 427;
            const bool letters = x >= 13 && x <= 26 && y >= 34 && y <= 424;
            if (grid || p == White)
                continue;
            if (!numbers && !letters)
                FAIL() << "pixel (" << x << ", " << y << ") is not white";
            // Shifts bind tighter than the mask, so each term picks out one channel. Red and green
            // must both equal blue: 0xFF808080 passes, 0xFF808081 fails.
            if ((p >> 16 & 0xFF) != (p & 0xFF) || (p >> 8 & 0xFF) != (p & 0xFF))
                FAIL() << "label pixel (" << x << ", " << y << ") is not grey";
        }
}

TEST_F(BoardPicture, EveryRoutePointLiesStrictlyInsideItsCell)
{
    // From each point, the first black pixel in each direction must be the
    // cell's own line.
    for (int r = 1; r <= 13; ++r)
        for (int c = 1; c <= 13; ++c) {
            SCOPED_TRACE(CellName(r, c));
            // The step of 31 is slightly larger than the average cell, so the point drifts across
            // the cells: it lies 5 pixels right of the line in column 1 (41 against 36) and 15 in
            // column 13 (413 against 398). One cell therefore says little about the others, and
            // each is tried.
            const int px = 31 * c + 10, py = 31 * r + 10;
            ASSERT_NE(Picture().At(px, py), Black);
            int left = px, right = px, up = py, down = py;
            // The four walks have no limit of their own and rely on the black frame to end them.
            // They also need icons without pure black, or they would stop short of the line.
            while (Picture().At(left, py) != Black)
                --left;
            while (Picture().At(right, py) != Black)
                ++right;
            while (Picture().At(px, up) != Black)
                --up;
            while (Picture().At(px, down) != Black)
                ++down;
            EXPECT_EQ(left, BoundsX[c - 1]);
            EXPECT_EQ(right, BoundsX[c]);
            EXPECT_EQ(up, BoundsY[r - 1]);
            EXPECT_EQ(down, BoundsY[r]);
        }
}

TEST_F(BoardPicture, ColumnNumbersAreCentredOverTheirColumns)
{
    std::vector<std::vector<std::uint32_t>> seen;
    for (int c = 1; c <= 13; ++c) {
        SCOPED_TRACE(c);
        const TBox ink = Find(BoundsX[c - 1] + 1, 0, BoundsX[c] - 1, 31, [](std::uint32_t p) { return p != White; });
        ASSERT_GT(ink.Count, 10);
        EXPECT_GE(ink.Top, 11);
        EXPECT_LE(ink.Bottom, 22);
        // The sum of the column's first and last inner pixel is its doubled centre. For column 1
        // that is 37 + 64 = 101, so ink sums from 99 to 103 pass, one pixel either way.
        EXPECT_LE(std::abs(ink.CentreX2() - (BoundsX[c - 1] + 1 + BoundsX[c] - 1)), 2);
        // Wider for two digits.
        if (c >= 10) {
            EXPECT_GE(ink.Width(), 12);
        } else {
            EXPECT_LE(ink.Width(), 8);
        }
        std::vector<std::uint32_t> label;
        for (int y = 11; y <= 22; ++y)
            for (int x = BoundsX[c - 1] + 1; x < BoundsX[c]; ++x)
                label.push_back(Picture().At(x, y));
        seen.push_back(label);
    }
    ExpectAllDifferent(seen, "columns");
}

TEST_F(BoardPicture, RowLettersSitLeftOfTheirRows)
{
    std::vector<std::vector<std::uint32_t>> seen;
    for (int r = 1; r <= 13; ++r) {
        const char letter = static_cast<char>('a' + r - 1);
        SCOPED_TRACE(letter);
        const int top = BoundsY[r - 1] + 1, bottom = BoundsY[r] - 1;
        const TBox ink = Find(0, top, 34, bottom, [](std::uint32_t p) { return p != White; });
        ASSERT_GT(ink.Count, 8);
        EXPECT_GE(ink.Left, 13);
        EXPECT_LE(ink.Right, 26);
        // 39 is the doubled centre of the band from 13 to 26, so a letter may sit one pixel to
        // either side of 19.5.
        EXPECT_LE(std::abs(ink.CentreX2() - (13 + 26)), 2);
        // Letters without ascender or descender show the x-height, which is centred.
        if (letter == 'a' || letter == 'c' || letter == 'e' || letter == 'm') {
            EXPECT_LE(std::abs(ink.CentreY2() - (top + bottom)), 2);
        }
        std::vector<std::uint32_t> label;
        for (int y = top; y <= bottom; ++y)
            for (int x = 13; x <= 26; ++x)
                label.push_back(Picture().At(x, y));
        seen.push_back(label);
    }
    ExpectAllDifferent(seen, "rows");
}

TEST_F(BoardPicture, EachCellShowsItsKind)
{
    // Field is shared and another test overwrites it, so it is filled again before the kinds are
    // read from it. The order in which the tests run then does not matter.
    FillField();
    int redCells = 0, blueCells = 0;
    for (int r = 1; r <= 13; ++r)
        for (int c = 1; c <= 13; ++c) {
            SCOPED_TRACE(CellName(r, c));
            const char kind = Field[r][c];
            const int red = FindCell(r, c, RedFlowerColours.Petal).Count;
            const int blue = FindCell(r, c, BlueFlowerColours.Petal).Count;
            const TBox ink = FindCellInk(r, c);
            redCells += red > 0 ? 1 : 0;
            blueCells += blue > 0 ? 1 : 0;
            switch (kind) {
            case EmptyCell: EXPECT_EQ(ink.Count, 0) << "an empty cell is white inside"; break;
            case RedFlower:
            case BlueFlower: {
                EXPECT_GE(kind == RedFlower ? red : blue, 60);
                EXPECT_EQ(kind == RedFlower ? blue : red, 0);
                EXPECT_GT(FindCell(r, c, FlowerHeart).Count, 4);
                // About 21 x 21, centred on the cell.
                EXPECT_GE(ink.Width(), 20);
                EXPECT_LE(ink.Width(), 22);
                EXPECT_GE(ink.Height(), 20);
                EXPECT_LE(ink.Height(), 22);
                // A flower 21 pixels wide has an even sum of left and right, while a cell can have
                // an odd one, such as 216 + 247 = 463 for column 7. The tolerance of 1 lets 462
                // and 464 pass there, half a pixel either way.
                EXPECT_LE(std::abs(ink.CentreX2() - (BoundsX[c - 1] + BoundsX[c])), 1);
                EXPECT_LE(std::abs(ink.CentreY2() - (BoundsY[r - 1] + BoundsY[r])), 1);
                break;
            }
            default: EXPECT_EQ(kind, House); EXPECT_EQ(red + blue, 0);
            }
            // Icons keep clear of the lines: the ring of pixels along them is white.
            if (ink.Count > 0) {
                EXPECT_GT(ink.Left, BoundsX[c - 1] + 1);
                EXPECT_LT(ink.Right, BoundsX[c] - 1);
                EXPECT_GT(ink.Top, BoundsY[r - 1] + 1);
                EXPECT_LT(ink.Bottom, BoundsY[r] - 1);
            }
        }
    // The board as the rules describe it, counted in the picture.
    EXPECT_EQ(redCells, 25);
    EXPECT_EQ(blueCells, 14);
}

TEST_F(BoardPicture, HouseInG7)
{
    const TBox ink = FindCellInk(7, 7);
    EXPECT_GE(ink.Width(), 27);
    EXPECT_LE(ink.Width(), 29);
    EXPECT_GE(ink.Height(), 26);
    EXPECT_LE(ink.Height(), 28);

    const TBox roof = FindCell(7, 7, Roof);
    const TBox wall = FindCell(7, 7, Wall);
    const TBox door = FindCell(7, 7, Door);
    ASSERT_GT(roof.Count, 50);
    ASSERT_GT(wall.Count, 100);
    ASSERT_GT(door.Count, 15);
    // Roof over walls, the door at the foot of the walls, in the middle.
    EXPECT_LT(roof.Top, wall.Top);
    EXPECT_LE(roof.Bottom, wall.Top + 1);
    // The door's colour has to end exactly one row lower than the walls' does, so moving the foot
    // of either shape alone breaks this.
    EXPECT_EQ(door.Bottom, wall.Bottom + 1);
    EXPECT_LE(std::abs(door.CentreX2() - wall.CentreX2()), 1);
    // The chimney stands on the right half of the roof.
    const int middle2 = ink.CentreX2();
    const auto notWhite = [](std::uint32_t p) { return p != White; };
    // The divisions keep the two halves equally wide. With a doubled centre of 463 they meet at
    // 231 and 232; with 464 they end at 231 and begin at 233, leaving out the middle column.
    // Stopping two rows above the walls keeps those out of the count.
    const TBox leftRoof = Find(ink.Left, ink.Top, (middle2 - 1) / 2, wall.Top - 2, notWhite);
    const TBox rightRoof = Find((middle2 + 2) / 2, ink.Top, ink.Right, wall.Top - 2, notWhite);
    // A symmetrical roof adds the same to both halves, so the surplus measures the chimney.
    EXPECT_GT(rightRoof.Count, leftRoof.Count + 8);
}

TEST_F(BoardPicture, NoPixelHasTheRouteColour) { EXPECT_EQ(std::ranges::count(Picture().Pixels, Orange), 0); }

TEST_F(BoardPicture, RenderingIsRepeatableWhateverFieldHolds)
{
    // The picture learns the board by filling Field itself.
    std::memset(Field, EmptyCell, sizeof Field);
    // Field holds nothing but empty cells at this point. If the renderer used it as it stands, the
    // flowers would be gone and the pixels would differ from the shared picture.
    const TArtImage again = RenderBoardPicture();
    EXPECT_EQ(again.Width, Picture().Width);
    EXPECT_TRUE(again.Pixels == Picture().Pixels);
}

TEST_F(BoardPicture, EmbeddedAndWrittenBitmapsAreTheRenderedOne)
{
    const std::vector<std::uint8_t> expected = EncodeBmp(Picture());
    const std::span<const std::uint8_t> stored = StoredBoardPicture();
    // This has to come first: std::equal with three iterators reads as many bytes from the stored
    // copy as the expected one has, whatever its own length.
    ASSERT_EQ(stored.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), stored.begin()));

    // Binary mode keeps the bytes as they are; in text mode Windows would translate line ends and
    // the comparison would fail.
    std::ifstream file(LORVANE_BOARD_BMP, std::ios::binary);
    ASSERT_TRUE(file) << LORVANE_BOARD_BMP;
    const std::vector<std::uint8_t> written{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(written == expected);
}

// The hand-made glyph table: a row of the wrong width or a stray character
// would read outside the glyph or draw nothing.
TEST(Glyphs, EveryLabelCharacterHasAWellFormedGlyph)
{
    const std::string labels = "0123456789abcdefghijklm";
    for (char c : labels) {
        SCOPED_TRACE(c);
        const TGlyph* glyph = FindGlyph(c);
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->Char, c);
        // Digits come before the lower-case letters in ASCII, so one comparison picks the height.
        EXPECT_EQ(glyph->Height(), c <= '9' ? DigitHeight : LetterHeight);
        int ink = 0;
        for (std::string_view row : glyph->Rows) {
            EXPECT_EQ(static_cast<int>(row.size()), glyph->Width());
            EXPECT_EQ(row.find_first_not_of(" .+#"), std::string_view::npos) << row;
            ink += static_cast<int>(std::ranges::count(row, '#'));
        }
        EXPECT_GT(ink, 8);
    }
    // Characters just outside the valid ranges must find nothing: '/' and ':' enclose the digits,
    // and 'n' follows 'm'. They are printed as numbers because '\0' would not be visible.
    for (char c : {'n', 'A', ' ', '\0', '/', ':'})
        EXPECT_EQ(FindGlyph(c), nullptr) << static_cast<int>(c);
}

}  // namespace
