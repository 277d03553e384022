// SPDX-License-Identifier: MIT
// Where the route box's typed lines break, on no system in particular; the
// contract tests check that each back end shows these lines.
#include "platform/memo_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the line breaking rule with tables of typed text and the lines expected from it, mostly
// at 10 columns. Lines cuts one typed line by calling FirstLineLength on what is left until
// nothing remains; it yields one empty line for empty text, and it ends only because a non-empty
// text always gives up at least one unit. Displayed runs the same rule through TDisplayedLines,
// which also ends lines at line breaks.
std::vector<std::u16string> Lines(std::u16string text, int columns)
{
    std::vector<std::u16string> lines;
    do {
        const auto length = static_cast<std::size_t>(memo_layout::FirstLineLength(text, columns));
        lines.push_back(text.substr(0, length));
        text.erase(0, length);
    } while (!text.empty());
    return lines;
}

TEST(MemoLayout, LinesBreakAtSpacesAndInsideRuns)
{
    struct Case {
        const char* name;
        std::u16string typed;
        std::vector<std::u16string> lines;
    };
    // A line breaks after its last run of spaces or tabs if that fits whole. In "ab cd efghijkl"
    // the run after "ab cd " would reach column 14, so it moves down. Blanks that cross the edge
    // take the character before them along: "abcdefghij k" becomes "abcdefghi" and "j k". Blanks
    // that open a line are no place to break. Tabs advance to multiples of 8, so "a\tbc" fills
    // exactly 10 columns and "a\tbcd" has to break.
    const Case cases[] = {
        {"empty", u"", {u""}},
        {"fits exactly", u"abcdefghij", {u"abcdefghij"}},
        {"run one too long", u"abcdefghijk", {u"abcdefghij", u"k"}},
        {"break after the space", u"abc defghijk", {u"abc ", u"defghijk"}},
        {"the last space that fits", u"ab cd efghijkl", {u"ab cd ", u"efghijkl"}},
        {"a space at the last column stays", u"abcdefghi jk", {u"abcdefghi ", u"jk"}},
        {"a space just past the edge", u"abcdefghij k", {u"abcdefghi", u"j k"}},
        {"spaces across the edge", u"abcdefgh   ij", {u"abcdefg", u"h   ij"}},
        {"all the spaces fit", u"ab     cdefghi", {u"ab     ", u"cdefghi"}},
        {"opening spaces stay with the run", u"  abcdefghijkl", {u"  abcdefgh", u"ijkl"}},
        {"only spaces end at the edge", u"            ", {u"          ", u"  "}},
        {"punctuation is no break", u"ab,cd-ef?gh/ij", {u"ab,cd-ef?g", u"h/ij"}},
        {"tab to column 8", u"a\tbc", {u"a\tbc"}},
        {"a tab that fits ends the line", u"a\tbcd", {u"a\t", u"bcd"}},
        {"a tab past the edge", u"abcdefghi\tj", {u"abcdefgh", u"i\tj"}},
        {"an opening tab stays with the run", u"\tabcdefghi", {u"\tab", u"cdefghi"}},
        {"tabs past the edge", u"\t\tab", {u"\t", u"\tab"}},
        {"a surrogate pair is one character",
            u"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"
            u"\U0001F600",
            {u"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600",
                u"\U0001F600"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lines(c.typed, 10), c.lines);
    }
}

TEST(MemoLayout, ANarrowBoxStillTakesACharacterALine)
{
    // The tab needs 8 columns and has 4, yet it gets a line of its own; with 0 columns each
    // character does. Without this progress Lines would never end.
    EXPECT_EQ(Lines(u"\tab", 4), (std::vector<std::u16string>{u"\t", u"ab"}));
    EXPECT_EQ(Lines(u"abc", 0), (std::vector<std::u16string>{u"a", u"b", u"c"}));
}

TEST(MemoLayout, ColumnsCountTabStopsFromTheLineStart)
{
    EXPECT_EQ(memo_layout::ColumnsOf(u""), 0);
    EXPECT_EQ(memo_layout::ColumnsOf(u"abc"), 3);
    EXPECT_EQ(memo_layout::ColumnsOf(u"a\t"), 8);
    // Eight letters stand right on a tab stop, so the tab goes on to column 16 and x makes 17.
    EXPECT_EQ(memo_layout::ColumnsOf(u"abcdefgh\tx"), 17);
    EXPECT_EQ(memo_layout::ColumnsOf(u"\U0001F600b"), 2);
}

}  // namespace

namespace {

std::vector<std::u16string> Displayed(std::u16string_view text, int columns)
{
    // Unlike Lines, this gives no line at all for empty text. Each view is copied, as it owns no
    // characters.
    std::vector<std::u16string> lines;
    memo_layout::TDisplayedLines walk(text, columns);
    for (std::u16string_view line; walk.Next(line);)
        lines.emplace_back(line);
    return lines;
}

}  // namespace

TEST(MemoLayout, EveryLineBreakEndsATypedLine)
{
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<std::u16string> lines;
    };
    // A break ends a line rather than starting one, so "ab\n" is one line and "\n\n" two. A break
    // met at the edge ends the full line and adds no empty one after it. CR LF counts once, while
    // LF CR leaves an empty line between its two breaks.
    const Case cases[] = {
        {"empty text has no line", u"", {}},
        {"a final break adds none", u"ab\n", {u"ab"}},
        {"an empty line inside counts", u"ab\n\ncd", {u"ab", u"", u"cd"}},
        {"a lone break is one empty line", u"\n", {u""}},
        {"two breaks are two lines", u"\n\n", {u"", u""}},
        {"CR LF is one break", u"ab\r\ncd\r\n", {u"ab", u"cd"}},
        {"a lone CR", u"ab\rcd", {u"ab", u"cd"}},
        {"LF CR is two breaks", u"ab\n\rcd", {u"ab", u"", u"cd"}},
        {"NEL", u"ab\u0085cd", {u"ab", u"cd"}},
        {"line separator", u"ab\u2028cd", {u"ab", u"cd"}},
        {"paragraph separator", u"ab\u2029cd", {u"ab", u"cd"}},
        {"other controls are characters", u"ab\v\fcd", {u"ab\v\fcd"}},
        {"a wrapped line, then a break", u"abcdefghijkl\nm", {u"abcdefghij", u"kl", u"m"}},
        {"a break right at the edge", u"abcdefghij\nk", {u"abcdefghij", u"k"}},
        {"a break after spaces at the edge", u"abcdefghi \nk", {u"abcdefghi ", u"k"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Displayed(c.text, 10), c.lines);
    }
}

TEST(MemoLayout, LineBreakLengthNamesEachBreak)
{
    const std::u16string text = u"a\r\nb\rc\nd\u0085e\u2028f\u2029";
    // One entry per unit of the text. The CR of CR LF gives 2, and its LF, asked about alone,
    // gives 1: the function looks forward from the index, never back.
    const std::size_t expected[] = {0, 2, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    ASSERT_EQ(text.size(), std::size(expected));
    for (std::size_t at = 0; at < text.size(); ++at) {
        SCOPED_TRACE(at);
        EXPECT_EQ(memo_layout::LineBreakLength(text, at), expected[at]);
    }
    // Asking at the end of the text is allowed and finds no break.
    EXPECT_EQ(memo_layout::LineBreakLength(text, text.size()), 0U);
}

// A displayed line is found without looking past it, so a huge typed line
// costs its lines, not its length again for each.
TEST(MemoLayout, TheWalkSeesOnlyTheLineItHandsOut)
{
    std::u16string text(100000, u'x');
    // Without a second argument the walk uses memo_layout::Columns. The text has no spaces, so its
    // first line is exactly that long.
    memo_layout::TDisplayedLines walk(text);
    std::u16string_view line;
    ASSERT_TRUE(walk.Next(line));
    EXPECT_EQ(line.size(), static_cast<std::size_t>(memo_layout::Columns));
    EXPECT_EQ(walk.Position(), static_cast<std::size_t>(memo_layout::Columns));
    EXPECT_EQ(memo_layout::FirstLineLength(text, memo_layout::Columns), memo_layout::Columns);
}
