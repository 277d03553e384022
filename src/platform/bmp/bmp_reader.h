// SPDX-License-Identifier: MIT
// Reading Windows bitmap files into pixels, all or nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

struct TBitmapPixels {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;  // 0xFFRRGGBB, rows from the top, Width * Height of them
};

// Throws EStreamReadError or EInvalidBitmap (errors.h).
TBitmapPixels DecodeBitmap(std::span<const std::uint8_t> file);

// The same, into memory the caller provides: once the headers are known to
// describe a picture, allocate(width, height) returns room for width * height
// pixels, rows from the top, which the decoder then fills completely.
using TPixelAllocator = std::function<std::span<std::uint32_t>(int width, int height)>;
void DecodeBitmapInto(std::span<const std::uint8_t> file, const TPixelAllocator& allocate);

// Opens the file read-only under the name exactly as given. Throws
// EFileOpenError, then whatever DecodeBitmap throws.
TBitmapPixels ReadBitmapFile(const std::string& fileName);
