// SPDX-License-Identifier: MIT
#include <array>
#include <string>

#include "artwork/art.h"
#include "artwork/glyphs.h"
#include "artwork/painter.h"
#include "artwork/svg_canvas.h"

namespace {

constexpr std::uint32_t White = Rgb(255, 255, 255);
constexpr std::uint32_t Black = Rgb(0, 0, 0);

// Five petals, the first pointing up, at 72 degree steps.
constexpr std::array<TDirection, 5> PetalDirections = {{
    {0, -4096},
    {3895, -1266},
    {2408, 3314},
    {-2408, 3314},
    {-3895, -1266},
}};

// The painters below draw on any canvas with Fill(colour, shape): a TSampler
// for pixels or a TSvgCanvas for the scalable icon, so both show one design.

// A flower whose petals reach radius from its heart; outlines are one pixel
// at the board's size (radius 10.5 px) and grow with it.
template <class TCanvas>
void PaintFlower(TCanvas& canvas, TFix centreX, TFix centreY, TFix radius, const TFlowerColours& colours)
{
    const TFix line = radius * 2 / 21;
    const TFix reach = radius * 50 / 100;
    const TFix along = radius - reach;
    const TFix across = radius * 40 / 100;
    const auto petal = [&](const TDirection& d, TFix distance, TFix a, TFix b) {
        return TEllipse{centreX + distance * d.X / DirectionOne, centreY + distance * d.Y / DirectionOne, a, b, d};
    };
    for (const TDirection& d : PetalDirections)
        canvas.Fill(colours.Outline, petal(d, reach, along, across));
    for (const TDirection& d : PetalDirections)
        canvas.Fill(colours.Petal, petal(d, reach, along - line, across - line));
    for (const TDirection& d : PetalDirections)
        canvas.Fill(colours.Shine, petal(d, reach + radius * 10 / 100, radius * 17 / 100, radius * 8 / 100));
    const TFix heart = radius * 30 / 100;
    canvas.Fill(FlowerHeartOutline, TCircle{centreX, centreY, heart});
    canvas.Fill(FlowerHeart, TCircle{centreX, centreY, heart - line});
}

// The house, 28 x 27 px at scale 1, its top-left corner at (left, top).
template <class TCanvas>
void PaintHouse(TCanvas& canvas, TFix left, TFix top, TFix scaleNum, TFix scaleDen)
{
    // Design coordinates are in 1/64 px of the 28 x 27 drawing.
    const auto x = [&](TFix design) { return left + design * scaleNum / scaleDen; };
    const auto y = [&](TFix design) { return top + design * scaleNum / scaleDen; };
    const auto rect = [&](TFix l, TFix t, TFix r, TFix b) { return TRect{x(l), y(t), x(r), y(b)}; };
    const auto px = [](TFix n) { return n * Unit; };

    // Chimney first, so that the roof covers its foot.
    canvas.Fill(RoofOutline, rect(px(19), px(2), px(24), px(10)));
    canvas.Fill(Roof, rect(px(20), px(3), px(23), px(10)));

    canvas.Fill(WallOutline, rect(px(3), px(12), px(25), px(27)));
    canvas.Fill(Wall, rect(px(4), px(13), px(24), px(26)));

    // Lit windows either side of the door.
    constexpr std::uint32_t windowPane = Rgb(255, 244, 196);
    for (TFix l : {px(6), px(18)}) {
        canvas.Fill(WallOutline, rect(l, px(16), l + px(5), px(21)));
        canvas.Fill(windowPane, rect(l + px(1), px(17), l + px(4), px(20)));
    }

    canvas.Fill(DoorOutline, rect(px(11), px(17), px(17), px(27)));
    canvas.Fill(Door, rect(px(12), px(18), px(16), px(27)));
    canvas.Fill(DoorOutline, rect(px(14), px(22), px(15), px(23)));  // the knob

    // The roof's outline is the triangle itself, its fill the triangle one
    // pixel in from every side: eaves at (2.55, 12), the point at (14, 1.36).
    canvas.Fill(RoofOutline, TConvex{{{x(0), y(px(13))}, {x(px(14)), y(px(0))}, {x(px(28)), y(px(13))}}});
    canvas.Fill(Roof, TConvex{{{x(163), y(px(12))}, {x(px(14)), y(87)}, {x(px(28) - 163), y(px(12))}}});
}

// Text in the built-in glyphs, ink blended over what is there.
void PaintText(TArtImage& image, int left, int top, const std::string& text)
{
    for (char c : text) {
        const TGlyph* glyph = FindGlyph(c);
        if (glyph == nullptr)
            continue;
        for (int gy = 0; gy < glyph->Height(); ++gy)
            for (int gx = 0; gx < glyph->Width(); ++gx)
                if (const int ink = glyph->Ink(gx, gy); ink > 0) {
                    const int level = 255 - 85 * ink;
                    image.At(left + gx, top + gy) = Rgb(level, level, level);
                }
        left += glyph->Width() + GlyphSpacing;
    }
}

int TextWidth(const std::string& text)
{
    int width = 0;
    for (char c : text)
        if (const TGlyph* glyph = FindGlyph(c))
            width += glyph->Width() + GlyphSpacing;
    return width > 0 ? width - GlyphSpacing : 0;
}

void PaintGrid(TArtImage& image)
{
    const auto vertical = [&](int x) {
        for (int y = FrameTop; y <= FrameBottom; ++y)
            image.At(x, y) = Black;
    };
    const auto horizontal = [&](int y) {
        for (int x = FrameLeft; x <= FrameRight; ++x)
            image.At(x, y) = Black;
    };
    vertical(FrameLeft);
    vertical(FrameRight);
    horizontal(FrameTop);
    horizontal(FrameBottom);
    for (int x : GridLineX)
        vertical(x);
    for (int y : GridLineY)
        horizontal(y);
}

void PaintLabels(TArtImage& image)
{
    constexpr int numberBandTop = 11, numberBandHeight = 12;
    constexpr int letterBandLeft = 13, letterBandWidth = 14;
    for (int c = 1; c <= BoardSize; ++c) {
        const std::string number = std::to_string(c);
        const int left = GridLineX[static_cast<std::size_t>(c - 1)] + 1;
        const int right = GridLineX[static_cast<std::size_t>(c)];
        PaintText(image, (left + right - TextWidth(number)) / 2, numberBandTop + (numberBandHeight - DigitHeight) / 2,
            number);
    }
    for (int r = 1; r <= BoardSize; ++r) {
        const std::string letter(1, static_cast<char>('a' + r - 1));
        const int top = GridLineY[static_cast<std::size_t>(r - 1)] + 1;
        const int bottom = GridLineY[static_cast<std::size_t>(r)];
        PaintText(image, letterBandLeft + (letterBandWidth - TextWidth(letter)) / 2, (top + bottom - LetterHeight) / 2,
            letter);
    }
}

void PaintCell(TArtImage& image, int row, int col)
{
    const char kind = Field[row][col];
    if (kind == EmptyCell)
        return;
    const int left = GridLineX[static_cast<std::size_t>(col - 1)] + 1;
    const int right = GridLineX[static_cast<std::size_t>(col)];
    const int top = GridLineY[static_cast<std::size_t>(row - 1)] + 1;
    const int bottom = GridLineY[static_cast<std::size_t>(row)];
    TSampler sampler(image, left, top, right - left, bottom - top);
    if (kind == House) {
        constexpr int width = 28, height = 27;
        // Any spare pixel goes above: the roof's point looks lighter than the sill.
        PaintHouse(
            sampler, (left + (right - left - width) / 2) * Unit, (top + (bottom - top - height + 1) / 2) * Unit, 1, 1);
    } else {
        // Every flower on the same pixel phase, so that all look alike. The
        // top petal reaches a pixel further than the lower two, so the heart
        // goes below the middle when the cell leaves the choice.
        const TFix centreX = ((left + right - 1) / 2) * Unit + Unit / 2;
        const TFix centreY = (top + (bottom - top) / 2) * Unit + Unit / 2;
        PaintFlower(sampler, centreX, centreY, Unit * 21 / 2, kind == RedFlower ? RedFlowerColours : BlueFlowerColours);
    }
    sampler.Resolve();
}

constexpr std::uint32_t IconFrame = Rgb(58, 64, 84);

// The icon on a size x size square. Design units: 1/64 px of a 128 px icon.
template <class TCanvas>
void PaintIcon(TCanvas& canvas, int size)
{
    const auto s = [size](TFix design) { return design * size / 128; };
    const auto px = [](TFix n) { return n * Unit; };

    canvas.Fill(IconFrame, TRoundedRect{s(px(4)), s(px(4)), s(px(124)), s(px(124)), s(px(22))});
    canvas.Fill(Rgb(252, 251, 246), TRoundedRect{s(px(8)), s(px(8)), s(px(120)), s(px(120)), s(px(18))});
    for (TFix at : {px(46), px(82)}) {
        canvas.Fill(Rgb(196, 200, 210), TRect{s(at - px(1)), s(px(8)), s(at + px(1)), s(px(120))});
        canvas.Fill(Rgb(196, 200, 210), TRect{s(px(8)), s(at - px(1)), s(px(120)), s(at + px(1))});
    }
    PaintFlower(canvas, s(px(28)), s(px(28)), s(px(19)), RedFlowerColours);
    PaintFlower(canvas, s(px(100)), s(px(64)), s(px(19)), BlueFlowerColours);
    PaintHouse(canvas, s(px(22)), s(px(54)), size * 2, 128);
}

}  // namespace

TArtImage RenderBoardPicture()
{
    FillField();
    TArtImage image(BoardPictureWidth, BoardPictureHeight, White);
    PaintGrid(image);
    PaintLabels(image);
    for (int row = 1; row <= BoardSize; ++row)
        for (int col = 1; col <= BoardSize; ++col)
            PaintCell(image, row, col);
    return image;
}

TArtImage RenderIcon(int size)
{
    TArtImage image(size, size, 0);
    TSampler sampler(image, 0, 0, size, size);
    PaintIcon(sampler, size);
    sampler.Resolve();
    return image;
}

TArtImage RenderMaskableIcon(int size)
{
    // A square whose corners touch the safe circle: its side is the circle's
    // diameter over the square root of two, rounded down.
    const int inner = size * 4 / 5 * 707 / 1000;
    const TArtImage icon = RenderIcon(inner);
    TArtImage image(size, size, IconFrame);
    const int offset = (size - inner) / 2;
    for (int y = 0; y < inner; ++y) {
        for (int x = 0; x < inner; ++x) {
            const std::uint32_t over = icon.At(x, y);
            const std::uint32_t alpha = over >> 24;
            std::uint32_t& under = image.At(offset + x, offset + y);
            std::uint32_t mixed = 0xFF000000u;
            for (int shift : {0, 8, 16}) {
                const std::uint32_t a = (over >> shift) & 0xFF, b = (under >> shift) & 0xFF;
                mixed |= ((a * alpha + b * (255 - alpha) + 127) / 255) << shift;
            }
            under = mixed;
        }
    }
    return image;
}

std::string RenderIconSvg()
{
    TSvgCanvas canvas(IconSvgSize);
    PaintIcon(canvas, IconSvgSize);
    return canvas.Text();
}
