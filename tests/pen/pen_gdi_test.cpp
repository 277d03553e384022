// SPDX-License-Identifier: MIT
// The pen against the system's own: one table of polylines, each drawn by
// gdi32 into a 32-bit DIB section with a solid pen in copy mode, as the
// Windows back end draws, and by DrawPenLine, and every pixel compared.
#include "platform/pen.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t Ink = 0x00EB9C0A;  // red 235, green 156, blue 10, as a DIB holds it
constexpr std::uint32_t Paper = 0x00FFFFFF;

struct TPolyline {
    std::string Name;
    int Width;  // of the bitmap
    int Height;
    std::vector<POINT> Points;
};

// A top-down 32-bit DIB section selected into a memory DC.
class TSection {
public:
    TSection(int width, int height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        dc_ = CreateCompatibleDC(nullptr);
        previous_ = SelectObject(dc_, bitmap_);
        bits_ = static_cast<std::uint32_t*>(bits);
        size_ = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
    ~TSection()
    {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    TSection(const TSection&) = delete;
    TSection& operator=(const TSection&) = delete;

    bool Made() const { return bitmap_ != nullptr && dc_ != nullptr && bits_ != nullptr; }

    // Each segment drawn as the back end draws it: a fresh pen, MoveToEx, LineTo.
    const std::uint32_t* Draw(int penWidth, const std::vector<POINT>& points)
    {
        std::fill(bits_, bits_ + size_, Paper);
        for (std::size_t i = 1; i < points.size(); ++i) {
            HPEN pen = CreatePen(PS_SOLID, penWidth, RGB(235, 156, 10));
            const HGDIOBJ old = SelectObject(dc_, pen);
            SetROP2(dc_, R2_COPYPEN);
            MoveToEx(dc_, points[i - 1].x, points[i - 1].y, nullptr);
            LineTo(dc_, points[i].x, points[i].y);
            SelectObject(dc_, old);
            DeleteObject(pen);
        }
        GdiFlush();
        return bits_;
    }

private:
    HBITMAP bitmap_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    std::size_t size_ = 0;
};

void DrawOurs(std::vector<std::uint32_t>& pixels, int width, int height, int penWidth, const std::vector<POINT>& points)
{
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Paper);
    const TPixelBuffer target{pixels.data(), width, height};
    for (std::size_t i = 1; i < points.size(); ++i)
        DrawPenLine(target, penWidth, Ink, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

std::string Name(const char* what, POINT a, POINT b)
{
    return std::string(what) + " (" + std::to_string(a.x) + "," + std::to_string(a.y) + ") to (" + std::to_string(b.x) +
           "," + std::to_string(b.y) + ")";
}

std::vector<TPolyline> Table()
{
    std::vector<TPolyline> table;
    // The board picture's size, the route's start and its 169 points.
    constexpr int BoardWidth = 455;
    constexpr int BoardHeight = 452;
    const POINT start{233, 233};
    for (int row = 1; row <= 13; ++row)
        for (int col = 1; col <= 13; ++col) {
            const POINT p{31 * col + 10, 31 * row + 10};
            table.push_back({Name("stroke", start, p), BoardWidth, BoardHeight, {start, p}});
        }

    // Every direction a step can take, out to 12 pixels each way.
    const POINT centre{16, 16};
    for (int dy = -12; dy <= 12; ++dy)
        for (int dx = -12; dx <= 12; ++dx) {
            const POINT p{centre.x + dx, centre.y + dy};
            table.push_back({Name("step", centre, p), 33, 33, {centre, p}});
        }

    // Route steps of 31 pixels: every corner both ways, reversals, and
    // zero-length lines alone and between two steps.
    const POINT steps[] = {{31, 0}, {0, 31}, {-31, 0}, {0, -31}};
    const POINT middle{40, 40};
    for (const POINT in : steps)
        for (const POINT out : steps) {
            const POINT corner{middle.x + in.x, middle.y + in.y};
            const POINT end{corner.x + out.x, corner.y + out.y};
            table.push_back({Name("turn", middle, end), 81, 81, {middle, corner, end}});
            table.push_back({Name("turn after a standstill", middle, end), 81, 81, {middle, corner, corner, end}});
        }
    table.push_back({"zero length", 9, 9, {{4, 4}, {4, 4}}});
    table.push_back({"zero length on the edge", 9, 9, {{0, 8}, {0, 8}}});
    table.push_back({"staircase", 81, 81, {{4, 4}, {35, 4}, {35, 35}, {66, 35}, {66, 66}, {35, 66}, {35, 35}}});

    // Lines that leave the bitmap on every side and at every corner, lines
    // that cross it with both ends outside, and lines that miss it.
    const POINT inside{12, 9};
    const int reach[] = {3, 31, 1000, 100000};
    for (const int r : reach)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0)
                    continue;
                const POINT out{inside.x + dx * (12 + r), inside.y + dy * (9 + r) + dx};
                const POINT across{inside.x - dx * (12 + r) + dy, inside.y - dy * (9 + r)};
                table.push_back({Name("leaving", inside, out), 24, 17, {inside, out}});
                table.push_back({Name("crossing", out, across), 24, 17, {out, across}});
                table.push_back({Name("outside", out, {out.x + dy * r, out.y - dx * r}), 24, 17,
                    {out, {out.x + dy * r, out.y - dx * r}}});
            }
    for (const POINT size : {POINT{1, 1}, POINT{1, 6}, POINT{6, 1}})
        table.push_back({"bitmap of " + std::to_string(size.x) + " x " + std::to_string(size.y), size.x, size.y,
            {{-2, -3}, {3, 5}, {0, 0}, {0, 0}, {7, -1}}});
    return table;
}

}  // namespace

TEST(PenGdiTest, EveryPixelIsTheSystemPens)
{
    const std::vector<TPolyline> table = Table();
    // Fresh memory is slow under wine: one section for each size, and one buffer.
    std::map<std::pair<int, int>, std::unique_ptr<TSection>> sections;
    std::vector<std::uint32_t> ours;
    for (const int penWidth : {1, 2, 3, 4, 5}) {
        int casesDiffering = 0;
        for (const TPolyline& line : table) {
            SCOPED_TRACE(testing::Message() << line.Name << ", pen width " << penWidth);
            std::unique_ptr<TSection>& section = sections[{line.Width, line.Height}];
            if (!section)
                section = std::make_unique<TSection>(line.Width, line.Height);
            ASSERT_TRUE(section->Made());
            const std::uint32_t* system = section->Draw(penWidth, line.Points);
            DrawOurs(ours, line.Width, line.Height, penWidth, line.Points);
            int differing = 0;
            for (std::size_t i = 0; i < ours.size(); ++i)
                if (system[i] != ours[i] && ++differing <= 5)
                    ADD_FAILURE() << "pixel " << i % static_cast<std::size_t>(line.Width) << ","
                                  << i / static_cast<std::size_t>(line.Width)
                                  << (system[i] == Ink ? ": the system draws it" : ": the system leaves it");
            if (differing != 0 && ++casesDiffering > 10)
                FAIL() << "more than 10 polylines differ";
        }
    }
}

// The system makes no section of 0 x 0 pixels, and the pen draws nothing
// into an empty bitmap.
TEST(PenGdiTest, EmptyBitmap)
{
    TSection section(0, 0);
    EXPECT_FALSE(section.Made());
    std::uint32_t word = Paper;
    DrawPenLine(TPixelBuffer{&word, 0, 0}, 3, Ink, 0, 0, 0, 0);
    DrawPenLine(TPixelBuffer{&word, 0, 0}, 1, Ink, -1, -1, 1, 1);
    EXPECT_EQ(word, Paper);
}
