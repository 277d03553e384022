// SPDX-License-Identifier: MIT
// Turning a bitmap file's pixel data into opaque 0xFFRRGGBB pixels.
#pragma once

#include "platform/bmp/bmp_layout.h"

#include <cstdint>
#include <span>

// Fills out, Width * Height pixels with the top row first, from a file whose
// layout ParseBitmapLayout gave. Throws EStreamReadError when an RLE stream
// ends before its end-of-bitmap code.
void DecodeBitmapPixels(const TBitmapLayout& layout, std::span<const std::uint8_t> file, std::span<std::uint32_t> out);
