// SPDX-License-Identifier: MIT
// Strings for lorvane-score's JSON output.
#pragma once

#include <string>
#include <string_view>

// A JSON string literal, quotes included. Bytes that are not valid UTF-8
// become U+FFFD, one for each such byte, so the result is always valid UTF-8.
std::string JsonString(std::string_view text);
