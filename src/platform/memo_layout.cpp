// SPDX-License-Identifier: MIT
#include "platform/memo_layout.h"

#include <algorithm>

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

// FirstLineLength for a line that opens with plain ASCII, as nearly every
// line does: there each unit is a character of one column, so the walk needs
// no look at surrogates, tab stops or the line breaks past ASCII, and a huge
// text of short lines lays out fast. -1 where something else comes before the
// answer is known; the full walk then starts over.
int PlainFirstLineLength(std::u16string_view line, int columns)
{
    if (columns < 1)
        return -1;
    const char16_t* const units = line.data();
    const std::size_t size = line.size();
    const auto width = static_cast<std::size_t>(columns);
    // Most lines fit: only their end need be found, the first unit past
    // printable ASCII within one more than the box's width.
    const std::size_t reach = std::min(size, width + 1);
    std::size_t end = 0;
    while (end < reach && static_cast<char16_t>(units[end] - u' ') <= u'~' - u' ')
        ++end;
    if (end < reach)
        return units[end] == u'\n' || units[end] == u'\r' ? static_cast<int>(end) : -1;
    if (size <= width)
        return static_cast<int>(size);
    // Too wide for the box, and plain up to one unit past its width, where
    // the line must end: the last break that fits, sought from there back.
    // Spaces that give way to a character are the break if a character came
    // before them; failing those, the last place between two characters.
    std::size_t inRun = 0;
    for (std::size_t at = width; at > 0; --at) {
        if (units[at] == u' ')
            continue;
        if (units[at - 1] != u' ') {
            if (inRun == 0)
                inRun = at;
            continue;
        }
        for (std::size_t before = at - 1; before-- > 0;)
            if (units[before] != u' ')
                return static_cast<int>(at);
        break;  // only spaces before: nothing further back can break either
    }
    return static_cast<int>(inRun > 0 ? inRun : width);
}

}  // namespace

std::size_t LineBreakLength(std::u16string_view text, std::size_t at)
{
    if (at >= text.size())
        return 0;
    switch (text[at]) {
    case u'\r':
        return at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
    case u'\n':
    case u'\u0085':
    case u'\u2028':
    case u'\u2029':
        return 1;
    default:
        return 0;
    }
}

int FirstLineLength(std::u16string_view line, int columns)
{
    if (const int plain = PlainFirstLineLength(line, columns); plain >= 0)
        return plain;
    std::size_t afterSpaces = 0;  // the last place that fits where spaces after a character give way to another
    std::size_t inRun = 0;        // the last place that fits between two characters
    bool character = false;       // a character other than a space came before
    int column = 0;
    for (std::size_t at = 0; at < line.size(); at += CharSize(line, at)) {
        if (LineBreakLength(line, at) > 0)
            return static_cast<int>(at);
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

bool TDisplayedLines::Next(std::u16string_view& line)
{
    if (at_ >= text_.size())
        return false;
    // An empty line, the commonest of all in a text of many lines, at once.
    if (const std::size_t breakLength = LineBreakLength(text_, at_); breakLength > 0) {
        line = {};
        at_ += breakLength;
        return true;
    }
    const std::u16string_view rest = text_.substr(at_);
    const auto length = static_cast<std::size_t>(FirstLineLength(rest, columns_));
    line = rest.substr(0, length);
    at_ += length;
    at_ += LineBreakLength(text_, at_);
    return true;
}

std::size_t TDisplayedLines::SkipEmpty()
{
    std::size_t count = 0;
    for (std::size_t breakLength; (breakLength = LineBreakLength(text_, at_)) > 0; at_ += breakLength)
        ++count;
    return count;
}

int ColumnsOf(std::u16string_view text)
{
    int column = 0;
    for (std::size_t at = 0; at < text.size(); at += CharSize(text, at))
        column = NextColumn(column, text[at]);
    return column;
}

}  // namespace memo_layout
