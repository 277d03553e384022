// SPDX-License-Identifier: MIT
#include "cli/json.h"

#include <cstddef>
#include <cstdio>
#include <ostream>

namespace {

// Length of the valid UTF-8 sequence at the start of `text`, or 0. Only the
// shortest form of a scalar value is valid: no overlong forms, no surrogates,
// nothing above U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text)
{
    // Reads no size before byte(0), so the caller must pass non-empty text; JsonString's loop
    // does.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The size test comes first, so a sequence cut off by the end of the text fails here instead
    // of being read past its end.
    const auto continuation = [&](std::size_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return i < text.size() && byte(i) >= low && byte(i) <= high;
    };
    const unsigned char lead = byte(0);
    // Leads 0xC0 and 0xC1 are left out because they could only encode ASCII in two bytes.
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // The second byte's range alone rules out bad three-byte forms: E0 80 80 would be an
        // overlong zero, and ED A0 80 would be the surrogate U+D800.
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // The same narrowing for four bytes: F0 needs at least 0x90 to reach U+10000, and F4 90 80
        // 80 would be U+110000, past the last code point.
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

}  // namespace

std::string JsonString(std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string json;
    // Room for the text and its two quotes; escapes may still make the string grow.
    json.reserve(text.size() + 2);
    json += '"';
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.front());
        std::size_t length = 1;
        switch (byte) {
        case '"': json += "\\\""; break;
        case '\\': json += "\\\\"; break;
        case '\b': json += "\\b"; break;
        case '\f': json += "\\f"; break;
        case '\n': json += "\\n"; break;
        case '\r': json += "\\r"; break;
        case '\t': json += "\\t"; break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                json += "\\u00";
                json += Hex[byte >> 4];
                json += Hex[byte & 0xF];
            } else if (byte < 0x80) {
                json += static_cast<char>(byte);
            } else if ((length = Utf8SequenceLength(text)) > 0) {
                json.append(text.substr(0, length));
            } else {
                json += "\\ufffd";
                // The failed test left length at 0, which would keep the loop on this byte for
                // ever. One byte is dropped and the next is judged afresh: a cut-off E2 82 gives
                // two replacements.
                length = 1;
            }
        }
        text.remove_prefix(length);
    }
    json += '"';
    return json;
}

void TJsonWriter::BeforeValue()
{
    // A value after a key belongs to the member whose comma Key() has already written, so only the
    // flag is cleared.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // With no level open this is the outermost value, which takes no comma.
    if (!levels_.empty()) {
        if (!levels_.back().Empty)
            out_ << ',';
        levels_.back().Empty = false;
    }
}

TJsonWriter& TJsonWriter::BeginObject()
{
    // Must come before the push, so that the comma is decided by the enclosing level and not by
    // the new, empty one.
    BeforeValue();
    out_ << '{';
    levels_.push_back({true});
    return *this;
}

TJsonWriter& TJsonWriter::EndObject()
{
    // Needs an open level. The enclosing one was marked non-empty when this object began, so
    // whatever follows gets its comma.
    levels_.pop_back();
    out_ << '}';
    return *this;
}

TJsonWriter& TJsonWriter::BeginList()
{
    BeforeValue();
    out_ << '[';
    levels_.push_back({false});
    return *this;
}

TJsonWriter& TJsonWriter::EndList()
{
    levels_.pop_back();
    out_ << ']';
    return *this;
}

TJsonWriter& TJsonWriter::Key(std::string_view name)
{
    const bool spaced = layout_ == TLayout::SpacedMembers;
    // The reference needs an object to be open; Key() writes the comma itself because
    // BeforeValue() skips it for the value.
    TLevel& object = levels_.back();
    if (!object.Empty)
        out_ << (spaced ? ", " : ",");
    object.Empty = false;
    out_ << JsonString(name) << (spaced ? ": " : ":");
    afterKey_ = true;
    return *this;
}

TJsonWriter& TJsonWriter::String(std::string_view text)
{
    BeforeValue();
    out_ << JsonString(text);
    return *this;
}

TJsonWriter& TJsonWriter::Integer(std::int64_t value)
{
    BeforeValue();
    out_ << value;
    return *this;
}

TJsonWriter& TJsonWriter::Fixed(double value, int decimals)
{
    BeforeValue();
    char text[64];
    // Rounds to the digits asked for and pads with zeros: 2.5 with two decimals is written 2.50.
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    out_ << text;
    return *this;
}

TJsonWriter& TJsonWriter::Bool(bool value)
{
    BeforeValue();
    out_ << (value ? "true" : "false");
    return *this;
}

TJsonWriter& TJsonWriter::Null()
{
    BeforeValue();
    out_ << "null";
    return *this;
}
