// SPDX-License-Identifier: MIT
// The one pair of conversions between the layer's UTF-8 strings and the
// UTF-16 text the systems' text boxes hold.
#pragma once

#include <string>
#include <string_view>

// A lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
// The same into `out`, over what it held, in the room it already has.
void AssignUtf8(std::string& out, std::u16string_view text);
// A byte that starts no valid UTF-8 sequence, or a sequence cut short,
// becomes U+FFFD.
std::u16string ToUtf16(std::string_view text);
