// Reading Windows bitmap files into pixels, all or nothing.
#pragma once

#include <cstdint>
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

// Opens the file read-only under the name exactly as given. Throws
// EFileOpenError, then whatever DecodeBitmap throws.
TBitmapPixels ReadBitmapFile(const std::string& fileName);
