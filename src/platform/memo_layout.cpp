// SPDX-License-Identifier: MIT
#include "memo_layout.h"

namespace memo_layout {

namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool IsBreakSpace(char16_t unit) { return unit == u' ' || unit == u'\t'; }

int NextColumn(int column, char16_t unit)
{
    return unit == u'\t' ? (column / TabColumns + 1) * TabColumns : column + 1;
}

// UTF-16 units of the character at `at`: a surrogate pair is one character.
std::size_t CharSize(std::u16string_view line, std::size_t at)
{
    return IsHighSurrogate(line[at]) && at + 1 < line.size() && IsLowSurrogate(line[at + 1]) ? 2 : 1;
}

}  // namespace

int FirstLineLength(std::u16string_view line, int columns)
{
    std::size_t afterSpaces = 0;  // the last place that fits where spaces after a character give way to another
    std::size_t inRun = 0;        // the last place that fits between two characters
    bool character = false;       // a character other than a space came before
    int column = 0;
    for (std::size_t at = 0; at < line.size(); at += CharSize(line, at)) {
        if (at > 0 && !IsBreakSpace(line[at])) {
            if (!IsBreakSpace(line[at - 1]))
                inRun = at;
            else if (character)
                afterSpaces = at;
        }
        const int next = NextColumn(column, line[at]);
        if (next > columns && at > 0)
            return static_cast<int>(afterSpaces > 0 ? afterSpaces : inRun > 0 ? inRun : at);
        column = next;
        character = character || !IsBreakSpace(line[at]);
    }
    return static_cast<int>(line.size());
}

int ColumnsOf(std::u16string_view text)
{
    int column = 0;
    for (std::size_t at = 0; at < text.size(); at += CharSize(text, at))
        column = NextColumn(column, text[at]);
    return column;
}

}  // namespace memo_layout
