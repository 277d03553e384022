// SPDX-License-Identifier: MIT
// The labels' glyphs, drawn by hand: bold digits and the row letters a to m.
#pragma once

#include <span>
#include <string_view>

// Each row is a string of one character per pixel: '#' ink, '+' two thirds,
// '.' one third, ' ' none. Digits are 10 rows high; letters 13, the baseline
// below row 9, so that the x-height (rows 3 to 9) sits in the middle.
struct TGlyph {
    char Char;
    std::span<const std::string_view> Rows;

    int Width() const { return static_cast<int>(Rows.front().size()); }
    int Height() const { return static_cast<int>(Rows.size()); }
    // Ink of one pixel, 0 to 3.
    int Ink(int x, int y) const;
};

inline constexpr int DigitHeight = 10;
inline constexpr int LetterHeight = 13;
inline constexpr int GlyphSpacing = 1;

// The glyph of '0' to '9' or 'a' to 'm'; nullptr for any other character.
const TGlyph* FindGlyph(char c);
