// SPDX-License-Identifier: MIT
// What the page's route box (route_lines.js) asks of the program: the shared
// line rule, so the box shows the lines the rule gives and reads and nothing
// else decides them; and a copy of its text, which the program reads.
#include "platform/web/route_box.h"

#include "platform/memo_layout.h"

#include <emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Beyond its start, a displayed line and the line break after it are decided
// by no more than this many UTF-16 units of the text: 45 characters, the one
// after them, and a CR LF, each character at most a surrogate pair.
constexpr std::size_t LineReach = 2 * (memo_layout::Columns + 1) + 2;

// Each box's text as the program keeps it, beside the page's string, so that
// reading it is a copy within the program's memory rather than a walk over
// the page's string a character at a time.
std::vector<std::u16string>& BoxTexts()
{
    static std::vector<std::u16string> texts;
    return texts;
}

}  // namespace

// A new box's text, empty: the number to keep it by.
extern "C" EMSCRIPTEN_KEEPALIVE int lorvane_web_memo_text_new()
{
    BoxTexts().emplace_back();
    return static_cast<int>(BoxTexts().size()) - 1;
}

// Replaces `removed` units of box `box`'s text, from `from` on, by the
// `added` units at `units`: the change the page's box has just made.
extern "C" EMSCRIPTEN_KEEPALIVE void lorvane_web_memo_text_replace(
    int box, int from, int removed, const char16_t* units, int added)
{
    if (box < 0 || static_cast<std::size_t>(box) >= BoxTexts().size() || from < 0 || removed < 0 || added < 0)
        return;
    std::u16string& text = BoxTexts()[static_cast<std::size_t>(box)];
    const std::size_t at = std::min(static_cast<std::size_t>(from), text.size());
    text.replace(
        at, std::min(static_cast<std::size_t>(removed), text.size() - at), units, static_cast<std::size_t>(added));
}

// Where box `box`'s text is and how many units it has, for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char16_t* lorvane_web_memo_text_data(int box)
{
    return box >= 0 && static_cast<std::size_t>(box) < BoxTexts().size()
               ? BoxTexts()[static_cast<std::size_t>(box)].data()
               : nullptr;
}
extern "C" EMSCRIPTEN_KEEPALIVE int lorvane_web_memo_text_size(int box)
{
    return box >= 0 && static_cast<std::size_t>(box) < BoxTexts().size()
               ? static_cast<int>(BoxTexts()[static_cast<std::size_t>(box)].size())
               : 0;
}

std::u16string RouteBoxText(int box)
{
    if (box < 0 || static_cast<std::size_t>(box) >= BoxTexts().size())
        return {};
    return BoxTexts()[static_cast<std::size_t>(box)];
}

// The displayed lines of a stretch of the box's text that starts where a
// displayed line does: their count, then each line's start and length (its
// line break left out) in UTF-16 units from the stretch's start, then where
// the line after the last starts. When the stretch stops short of the text's
// end (`whole` 0), the lines that start within a line's reach of its end may
// break otherwise once the text goes on, and are left out. The answer stays
// valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const std::int32_t* lorvane_web_memo_layout(const char16_t* text, int length, int whole)
{
    static std::vector<std::int32_t> answer;
    const std::u16string_view stretch(text, static_cast<std::size_t>(length));
    const std::size_t settled = whole != 0 ? stretch.size() : stretch.size() - std::min(stretch.size(), LineReach);
    answer.assign(1, 0);
    memo_layout::TDisplayedLines lines(stretch);
    while (whole != 0 || lines.Position() < settled) {
        const std::size_t start = lines.Position();
        std::u16string_view line;
        if (!lines.Next(line))
            break;
        answer.push_back(static_cast<std::int32_t>(start));
        answer.push_back(static_cast<std::int32_t>(line.size()));
    }
    answer[0] = static_cast<std::int32_t>((answer.size() - 1) / 2);
    answer.push_back(static_cast<std::int32_t>(lines.Position()));
    return answer.data();
}

// Turns each line break in the text, of whatever kind, into "\n", in place,
// and gives the text's new length.
extern "C" EMSCRIPTEN_KEEPALIVE int lorvane_web_memo_normalise(char16_t* text, int length)
{
    const std::u16string_view all(text, static_cast<std::size_t>(length));
    std::size_t out = 0;
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t lineBreak = memo_layout::LineBreakLength(all, at);
        if (lineBreak > 0) {
            text[out++] = u'\n';
            at += lineBreak;
        } else {
            text[out++] = all[at++];
        }
    }
    return static_cast<int>(out);
}
