// SPDX-License-Identifier: MIT
#include "platform/text_utf.h"

#include <cstddef>

namespace {

// Both directions go through single code points. AssignUtf8 joins surrogate pairs and hands each
// code point to AppendUtf8, with ToUtf8 a wrapper that gives it a fresh string; ToUtf16 steps
// through the bytes with DecodeAt and writes through AppendUtf16. Bad input never stops a
// conversion: it turns into this character, and the readers keep surrogates and values past
// 0x10FFFF from reaching the two writers, which check nothing themselves.
constexpr char32_t Replacement = 0xFFFD;

bool IsHigh(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // U+1F600 less 0x10000 is 0xF600: its top bits, 0x3D, give 0xD83D and its low ten, 0x200,
        // give 0xDE00.
        out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
}

// The code point of the UTF-8 sequence at `at`, and how many bytes it takes;
// an invalid or overlong sequence, or a surrogate, is one byte of U+FFFD.
char32_t DecodeAt(std::string_view text, std::size_t at, std::size_t& size)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    // Set before any check, so that every early return below moves the caller on by one byte.
    size = 1;
    if (lead < 0x80)
        return lead;
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return Replacement;
    }
    if (at + length > text.size())
        return Replacement;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return Replacement;
        c = c << 6 | (next & 0x3F);
    }
    // The bytes C0 80 decode to 0, below the least of 0x80 for two bytes, so each of them ends up
    // as its own U+FFFD.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return Replacement;
    size = length;
    return c;
}

}  // namespace

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    AssignUtf8(out, text);
    return out;
}

void AssignUtf8(std::string& out, std::u16string_view text)
{
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1]))
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (IsHigh(c) || IsLow(c))
            c = Replacement;
        AppendUtf8(out, c);
    }
}

std::u16string ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    // DecodeAt sets `size` to at least 1 before the step reads it, so the loop always ends.
    for (std::size_t at = 0, size = 0; at < text.size(); at += size)
        AppendUtf16(out, DecodeAt(text, at, size));
    return out;
}
