// SPDX-License-Identifier: MIT
#include "platform/memo_layout.h"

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

int ColumnsOf(std::u16string_view text)
{
    int column = 0;
    for (std::size_t at = 0; at < text.size(); at += CharSize(text, at))
        column = NextColumn(column, text[at]);
    return column;
}

}  // namespace memo_layout
