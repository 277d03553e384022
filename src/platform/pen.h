// SPDX-License-Identifier: MIT
// The canvas's pen, drawn in plain C++ so that every back end can give the
// same pixels as the Windows graphics system does for a solid pen in copy mode.
#pragma once

#include <cstdint>

// 32-bit pixels, Width words a row, rows from the top.
struct TPixelBuffer {
    std::uint32_t* Pixels = nullptr;
    int Width = 0;
    int Height = 0;
};

// Pens wider than this draw as wide as this: the round end's error terms
// grow with the cube of the width and stay exact in 64 bits up to here, far
// beyond any picture's size.
inline constexpr int MaxPenWidth = 1 << 16;

// Sets every pixel the pen covers on its way from (x0, y0) to (x1, y1) to
// `word`, as LineTo does with a solid pen in copy mode. A pen 1 pixel wide (or
// less) is the thin line, which leaves out its last pixel; a wider pen has
// round ends, so lines drawn one after another meet in round joins. Whatever
// falls outside the buffer is left out; any int coordinates are safe.
void DrawPenLine(const TPixelBuffer& target, int penWidth, std::uint32_t word, int x0, int y0, int x1, int y1);
