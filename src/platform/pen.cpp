// SPDX-License-Identifier: MIT
// The pen's pixels follow the Windows graphics system's integer rules, so
// that the picture a route leaves is the same on every back end: the thin
// line is a Bresenham line with the system's tie rule, a wide line is the
// union of a band between two whole-pixel halves of the width and two round
// ends, each band and end made of whole rows of pixels.
#include "platform/pen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Coordinates are ints, so their differences need 33 bits and a product of
// two differences needs 66.
__extension__ typedef __int128 TWide;

TWide FloorDiv(TWide a, TWide b)  // b > 0
{
    const TWide q = a / b;
    return a % b != 0 && a < 0 ? q - 1 : q;
}

TWide CeilDiv(TWide a, TWide b) { return -FloorDiv(-a, b); }

struct TWidePoint {
    std::int64_t X;
    std::int64_t Y;
};

class TPainter {
public:
    TPainter(const TPixelBuffer& target, std::uint32_t word) : target_(target), word_(word) {}

    // Pixels begin <= x < end of row y.
    void Span(std::int64_t y, std::int64_t begin, std::int64_t end) const
    {
        if (y < 0 || y >= target_.Height)
            return;
        begin = std::max<std::int64_t>(begin, 0);
        end = std::min<std::int64_t>(end, target_.Width);
        if (begin >= end)
            return;
        std::uint32_t* row = target_.Pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(target_.Width);
        std::fill(row + begin, row + end, word_);
    }

    void Rect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) const
    {
        for (std::int64_t y = std::max<std::int64_t>(top, 0); y < std::min<std::int64_t>(bottom, target_.Height); ++y)
            Span(y, left, right);
    }

    void Pixel(std::int64_t x, std::int64_t y) const { Span(y, x, x + 1); }

    int Width() const { return target_.Width; }
    int Height() const { return target_.Height; }

private:
    const TPixelBuffer& target_;
    std::uint32_t word_;
};

// One pixel a step along the longer axis, from the start up to, not
// including, the end. The shorter axis moves when the line passes half way
// between two pixels; exactly half way it moves only when it goes towards
// smaller coordinates.
void ThinLine(const TPainter& paint, TWidePoint from, TWidePoint to)
{
    const std::int64_t dx = to.X - from.X;
    const std::int64_t dy = to.Y - from.Y;
    if (dy == 0) {
        if (dx > 0)
            paint.Span(from.Y, from.X, to.X);
        else if (dx < 0)
            paint.Span(from.Y, to.X + 1, from.X + 1);
        return;
    }
    if (dx == 0) {
        if (dy > 0)
            paint.Rect(from.X, from.Y, from.X + 1, to.Y);
        else
            paint.Rect(from.X, to.Y + 1, from.X + 1, from.Y + 1);
        return;
    }
    const bool xMajor = std::llabs(dx) > std::llabs(dy);
    const std::int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
    const std::int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
    const int majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int minorStep = (xMajor ? dy : dx) > 0 ? 1 : -1;
    const std::int64_t majorStart = xMajor ? from.X : from.Y;
    const std::int64_t minorStart = xMajor ? from.Y : from.X;
    const std::int64_t majorSize = xMajor ? paint.Width() : paint.Height();
    const std::int64_t minorSize = xMajor ? paint.Height() : paint.Width();

    // At step m the shorter axis has moved floor((2 m minor + c) / (2 major)).
    const TWide c = major - 1 + (minorStep < 0 ? 1 : 0);
    const auto moved = [&](TWide m) { return FloorDiv(2 * m * minor + c, TWide{2} * major); };

    // The steps that land inside the buffer: a range along each axis.
    TWide begin = 0;
    TWide end = major;
    if (majorStep > 0) {
        begin = std::max<TWide>(begin, -majorStart);
        end = std::min<TWide>(end, majorSize - majorStart);
    } else {
        begin = std::max<TWide>(begin, majorStart - majorSize + 1);
        end = std::min<TWide>(end, majorStart + 1);
    }
    const TWide lowest = minorStep > 0 ? -minorStart : minorStart - (minorSize - 1);  // moves that stay inside
    const TWide highest = minorStep > 0 ? minorSize - 1 - minorStart : minorStart;
    begin = std::max(begin, CeilDiv(2 * lowest * major - c, TWide{2} * minor));
    end = std::min(end, CeilDiv(2 * (highest + 1) * major - c, TWide{2} * minor));

    for (TWide m = begin; m < end; ++m) {
        const auto along = static_cast<std::int64_t>(majorStart + majorStep * m);
        const auto across = static_cast<std::int64_t>(minorStart + minorStep * moved(m));
        if (xMajor)
            paint.Pixel(along, across);
        else
            paint.Pixel(across, along);
    }
}

// The round end: a disc `width` pixels across, its box's top left corner
// width / 2 pixels up and to the left of the point. Each row of the box is
// shortened at both ends by an inset, found by walking the disc's edge from
// the middle row down with an exact integer error term (a Bresenham-style
// ellipse walk); the rows above the middle mirror those below.
void RoundEnd(const TPainter& paint, std::int64_t width, TWidePoint at)
{
    const std::int64_t left = at.X - width / 2;
    const std::int64_t top = at.Y - width / 2;
    if (left + width <= 0 || left >= paint.Width() || top + width <= 0 || top >= paint.Height())
        return;
    const auto row = [&](std::int64_t r, std::int64_t inset) {
        if (r >= width)
            return;
        paint.Span(top + r, left + inset, left + width - inset);
        paint.Span(top + width - 1 - r, left + inset, left + width - inset);
    };

    const std::int64_t across = width - 1;  // from the first pixel's centre to the last's
    const std::int64_t odd = across % 2;
    const std::int64_t square = across * across;
    std::int64_t stepX = 4 * square * (1 - across);
    std::int64_t stepY = 4 * square * (1 + odd);
    std::int64_t error = stepX + stepY + square * odd;
    std::int64_t inset = 0;
    std::int64_t r = width / 2;
    row(r, 0);
    while (inset <= width / 2) {
        const std::int64_t twice = 2 * error;
        if (twice >= stepX) {
            ++inset;
            stepX += 8 * square;
            error += stepX;
        }
        if (twice <= stepY) {
            ++r;
            stepY += 8 * square;
            error += stepY;
            row(r, inset);
        }
    }
}

// The band of a wide line, without its ends.
void Band(const TPainter& paint, std::int64_t width, TWidePoint from, TWidePoint to)
{
    const std::int64_t dx = to.X - from.X;
    const std::int64_t dy = to.Y - from.Y;
    const std::int64_t half = width / 2;
    if (dy == 0) {
        paint.Rect(std::min(from.X, to.X), from.Y - half, std::max(from.X, to.X), from.Y - half + width);
        return;
    }
    if (dx == 0) {
        paint.Rect(from.X - half, std::min(from.Y, to.Y), from.X - half + width, std::max(from.Y, to.Y));
        return;
    }

    // The width across the line, measured along each axis, is split into two
    // whole halves, the shorter on one side of the line and the longer on the
    // other; which side gets which follows the line's direction.
    const double length = std::hypot(static_cast<double>(dx), static_cast<double>(dy));
    const double acrossX = static_cast<double>(width) * static_cast<double>(std::llabs(dy)) / length;
    const double acrossY = static_cast<double>(width) * static_cast<double>(std::llabs(dx)) / length;
    const auto nearest = [](double v) { return static_cast<std::int64_t>(v + 0.5); };  // halves round up
    TWidePoint shorter{nearest(acrossX / 2), nearest(acrossY / 2)};
    TWidePoint longer{nearest((acrossX + 1) / 2), nearest((acrossY + 1) / 2)};
    if (dx < 0) {
        shorter.Y = -shorter.Y;
        longer.Y = -longer.Y;
    }
    if (dy < 0) {
        std::swap(shorter, longer);
        shorter.X = -shorter.X;
        longer.X = -longer.X;
    }
    const TWidePoint corners[4] = {{from.X - shorter.X, from.Y + shorter.Y}, {from.X + longer.X, from.Y - longer.Y},
        {to.X + longer.X, to.Y - longer.Y}, {to.X - shorter.X, to.Y + shorter.Y}};

    // Each row holds the pixels from where an edge enters, up to where the
    // next one leaves; an edge from (x1, y1) down to (x2, y2) crosses rows
    // y1 to y2 - 1, at x1 + ceil((y - y1) (x2 - x1) / (y2 - y1)) on row y.
    std::int64_t topmost = corners[0].Y;
    std::int64_t bottommost = corners[0].Y;
    for (const TWidePoint& p : corners) {
        topmost = std::min(topmost, p.Y);
        bottommost = std::max(bottommost, p.Y);
    }
    for (std::int64_t y = std::max<std::int64_t>(topmost, 0); y < std::min<std::int64_t>(bottommost, paint.Height());
         ++y) {
        std::int64_t crossings[4];
        int count = 0;
        for (int i = 0; i < 4; ++i) {
            TWidePoint upper = corners[i];
            TWidePoint lower = corners[(i + 1) % 4];
            if (upper.Y > lower.Y)
                std::swap(upper, lower);
            if (y < upper.Y || y >= lower.Y)
                continue;
            crossings[count++] = static_cast<std::int64_t>(
                upper.X + CeilDiv(TWide{y - upper.Y} * (lower.X - upper.X), lower.Y - upper.Y));
        }
        for (int i = 1; i < count; ++i)  // at most four: in order by insertion
            for (int j = i; j > 0 && crossings[j - 1] > crossings[j]; --j)
                std::swap(crossings[j - 1], crossings[j]);
        for (int i = 0; i + 1 < count; i += 2)
            paint.Span(y, crossings[i], crossings[i + 1]);
    }
}

}  // namespace

void DrawPenLine(const TPixelBuffer& target, int penWidth, std::uint32_t word, int x0, int y0, int x1, int y1)
{
    if (target.Pixels == nullptr || target.Width <= 0 || target.Height <= 0)
        return;
    const TPainter paint(target, word);
    const TWidePoint from{x0, y0};
    const TWidePoint to{x1, y1};
    if (penWidth <= 1) {
        ThinLine(paint, from, to);
        return;
    }
    const std::int64_t width = std::min(penWidth, MaxPenWidth);
    RoundEnd(paint, width, from);
    RoundEnd(paint, width, to);
    if (from.X != to.X || from.Y != to.Y)
        Band(paint, width, from, to);
}
