// SPDX-License-Identifier: MIT
// JSON as the programs write it: one value on one line, built as it is
// written.
#pragma once

#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// A JSON string literal, quotes included. Bytes that are not valid UTF-8
// become U+FFFD, one for each such byte, so the result is always valid UTF-8.
std::string JsonString(std::string_view text);

// Writes one JSON value; the commas between members and items come by
// themselves. Nothing checks that the calls make a whole value.
class TJsonWriter {
public:
    enum class TLayout {
        Compact,        // no spaces at all
        SpacedMembers,  // ", " and ": " between an object's members; lists stay compact
    };

    explicit TJsonWriter(std::ostream& out, TLayout layout = TLayout::Compact) : out_(out), layout_(layout) {}

    TJsonWriter& BeginObject();
    TJsonWriter& EndObject();
    TJsonWriter& BeginList();
    TJsonWriter& EndList();
    TJsonWriter& Key(std::string_view name);

    TJsonWriter& String(std::string_view text);
    TJsonWriter& Number(std::integral auto value) { return Integer(static_cast<std::int64_t>(value)); }
    // A number with `decimals` digits after the point.
    TJsonWriter& Fixed(double value, int decimals);
    TJsonWriter& Bool(bool value);
    TJsonWriter& Null();

private:
    TJsonWriter& Integer(std::int64_t value);
    void BeforeValue();

    struct TLevel {
        bool Object;
        bool Empty = true;
    };

    std::ostream& out_;
    TLayout layout_;
    std::vector<TLevel> levels_;
    bool afterKey_ = false;
};
