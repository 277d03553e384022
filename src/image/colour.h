// SPDX-License-Identifier: MIT
// The program's colours are in the Windows order $00BBGGRR, red in the low
// byte; pixels in memory, the image files and the page's styles want red in
// the high one. Every back end and picture converts here.
#pragma once

#include <cstdint>

// $00BBGGRR as 0x00RRGGBB; the byte above the colour is dropped.
constexpr std::uint32_t RgbOfColour(std::int32_t colour)
{
    const auto c = static_cast<std::uint32_t>(colour);
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

// 0x00RRGGBB as $00BBGGRR: the same swap the other way.
constexpr std::int32_t ColourOfRgb(std::uint32_t rgb)
{
    return static_cast<std::int32_t>(RgbOfColour(static_cast<std::int32_t>(rgb)));
}

static_assert(RgbOfColour(0x000A9CEB) == 0xEB9C0A && ColourOfRgb(0xEB9C0A) == 0x000A9CEB);
