// SPDX-License-Identifier: MIT
// The facts of the Windows bitmap file that its reader and its writers share.
#pragma once

#include <cstdint>

// "BM", the file size, two reserved words, then the offset of the pixels.
inline constexpr std::uint32_t BmpFileHeaderSize = 14;
inline constexpr std::uint32_t BmpPixelOffsetAt = 10;
// OS/2's header: 16-bit sizes, 3-byte palette entries.
inline constexpr std::uint32_t BmpCoreHeaderSize = 12;
// BITMAPINFOHEADER; the longer headers begin as it does.
inline constexpr std::uint32_t BmpInfoHeaderSize = 40;

enum TBmpCompression : std::uint32_t {
    BiRgb = 0,
    BiRle8 = 1,
    BiRle4 = 2,
    BiBitFields = 3,
    BiAlphaBitFields = 6,
};

// Every stored row of an uncompressed bitmap is padded to whole 32-bit words.
constexpr std::uint64_t BmpStride(std::uint64_t width, std::uint64_t bitsPerPixel)
{
    return (width * bitsPerPixel + 31) / 32 * 4;
}
