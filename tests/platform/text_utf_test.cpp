// SPDX-License-Identifier: MIT
// The layer's UTF-8 against the text boxes' UTF-16, both ways.
#include "platform/text_utf.h"

#include <gtest/gtest.h>

#include <string>

// Converts text between UTF-8 and UTF-16 and compares exact units. Valid text has to survive the
// round trip, and two literal byte sequences guard against errors that would cancel out both ways.
TEST(TextUtf, ValidTextRoundTrips)
{
    const std::u16string cases[] = {
        u"",
        u"g7, f7, f8",
        u"\u00e9\u00df\u0432",           // two bytes each
        u"\u20ac\u2028\uffff",           // three
        u"\U0001F600\U0010FFFF",         // four, a surrogate pair each
        std::u16string(1, u'\0') + u"a", // NUL is a character like any other
    };
    for (const std::u16string& text : cases) {
        SCOPED_TRACE(ToUtf8(text));
        EXPECT_EQ(ToUtf16(ToUtf8(text)), text);
    }
    EXPECT_EQ(ToUtf8(u"\u20ac"), "\xE2\x82\xAC");
    EXPECT_EQ(ToUtf16("\xF0\x9F\x98\x80"), u"\U0001F600");
}

TEST(TextUtf, BrokenInputBecomesReplacementCharacters)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    // Each byte that cannot be decoded becomes one U+FFFD, and decoding resumes at the next byte:
    // the three bytes of an encoded surrogate give three, and the z after a stray byte survives.
    const Case cases[] = {
        {"a stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"a sequence cut short", "a\xE2\x82", u"a\uFFFD\uFFFD"},
        {"an overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"an encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a byte that starts nothing", "\xFF" "a", u"\uFFFDa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToUtf16(c.utf8), c.utf16);
    }
    // A lone surrogate becomes one U+FFFD, and the ordinary character after it is kept.
    EXPECT_EQ(ToUtf8(std::u16string(1, u'\xD800') + u"a"), "\xEF\xBF\xBD" "a");
    EXPECT_EQ(ToUtf8(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");
}
