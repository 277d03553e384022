// SPDX-License-Identifier: MIT
// How wide the route box's text is, and where its typed lines break into the
// lines it displays. Every back end breaks by these, so one text reads as the
// same lines on each, and the evaluation, which reads the lines as displayed,
// scores it the same.
#pragma once

#include <cstddef>
#include <string_view>

namespace memo_layout {

// The box is 481 pixels wide at 96 dots an inch.
inline constexpr int BoxWidth = 481;
// Its sunken frame takes 2 pixels on each side.
inline constexpr int FrameWidth = 2;
// The vertical scroll bar is always shown, 17 pixels wide.
inline constexpr int ScrollBarWidth = 17;
// The text keeps 5 pixels clear of the frame on the left and of the scroll
// bar on the right.
inline constexpr int TextMargin = 5;
// "Courier New" at height -16 advances 10 whole pixels a character where the
// font system lays text out in whole pixels, as the Windows one does; a
// system with fractional advances (9.59 pixels) would fit more, and the same
// text would read as other lines there.
inline constexpr int CharAdvance = 10;

// Each displayed line is this many pixels high, the Windows box's: the
// font's character height, 16, and its internal leading above it. Every
// back end steps its lines by it, so every box shows as many of them.
inline constexpr int LineHeight = 18;

// Characters a displayed line holds.
inline constexpr int Columns = (BoxWidth - 2 * FrameWidth - ScrollBarWidth - 2 * TextMargin) / CharAdvance;
static_assert(Columns == 45);

// A tab runs to the next multiple of this many columns: the system edit
// control's default tab stops, 32 dialog units, are 8 average characters of
// its font.
inline constexpr int TabColumns = 8;

// The length of the line break that starts at `at` in `text`: 2 for CR LF, 1
// for LF, a lone CR, NEL (U+0085), LS (U+2028) and PS (U+2029), 0 where none
// starts there. These end a typed line on every system, whether the text was
// typed, pasted or set by the program.
std::size_t LineBreakLength(std::u16string_view text, std::size_t at);

// The length, in UTF-16 units, of the first displayed line of `line` in a box
// `columns` characters wide; the next displayed line starts where this one
// ends. The line ends at the first line break, which it leaves out; so only
// what the one displayed line spans is ever looked at. A line that
// fits is not broken. Otherwise it breaks after the last run of spaces and
// tabs that fits whole and follows a character, and the run stays with the
// line; with none, inside a run of
// characters after the last one that fits and has no space right after it.
// A line never ends just before a space, since the spaces after a line's
// last character stay with it: where the break would fall there, it falls a
// character earlier. Spaces that open a line stay with the characters after
// them; only a line whose first columns are all spaces ends inside them.
//
// Each character (code point) takes one column and a tab runs to the next tab
// stop. Characters the box's font lacks come from other fonts, whose widths
// may differ on a real screen; the lines read are still these.
int FirstLineLength(std::u16string_view line, int columns);

// The columns `text` takes from the start of a displayed line.
int ColumnsOf(std::u16string_view text);

// The displayed lines of a whole text, first to last, each found at a cost in
// proportion to it. An empty text has none, and a final line break adds none;
// an empty line anywhere else is a line.
class TDisplayedLines {
public:
    explicit TDisplayedLines(std::u16string_view text, int columns = Columns) : text_(text), columns_(columns) {}

    // True with the next line, its line break left out; false when none is left.
    bool Next(std::u16string_view& line);
    // Passes over the empty lines that come next, as many calls of Next would
    // hand out: how many there were.
    std::size_t SkipEmpty();
    // Where the next line starts, in UTF-16 units from the start of the text.
    std::size_t Position() const { return at_; }

private:
    std::u16string_view text_;
    int columns_;
    std::size_t at_ = 0;
};

}  // namespace memo_layout
