// SPDX-License-Identifier: MIT
// What a bitmap file's headers say about its pixels, checked before any pixel is read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr int MaxBitmapSide = 16384;

enum class TBitmapEncoding {
    Indexed,  // 1, 2, 4 or 8 bits of palette index per pixel
    Rle8,
    Rle4,
    Rgb24,      // blue, green, red bytes
    BitFields,  // 16 or 32 bits per pixel, channels picked out by masks
};

// One colour channel of a 16- or 32-bit pixel, brought to 0..255.
struct TBitmapChannel {
    int Shift = 0;
    std::uint32_t Mask = 0;  // applied after the shift; at most 8 bits
    std::array<std::uint8_t, 256> Scale{};

    std::uint32_t operator()(std::uint32_t pixel) const { return Scale[(pixel >> Shift) & Mask]; }
};

struct TBitmapLayout {
    int Width = 0;
    int Height = 0;
    bool TopDown = false;
    int BitsPerPixel = 0;
    TBitmapEncoding Encoding = TBitmapEncoding::Indexed;
    std::size_t PixelOffset = 0;
    std::uint64_t Stride = 0;  // bytes per stored row, uncompressed encodings only
    // Opaque 0xFFRRGGBB for every possible index; black past the file's palette.
    std::array<std::uint32_t, 256> Palette{};
    std::array<TBitmapChannel, 3> Channels{};  // red, green, blue
};

// Throws EStreamReadError when the file is too short for what its headers
// describe, EInvalidBitmap when the headers cannot describe a picture we read.
// An uncompressed picture's pixel data is known to be in the file afterwards;
// an RLE stream is checked as it is decoded.
TBitmapLayout ParseBitmapLayout(std::span<const std::uint8_t> file);

inline std::uint16_t ReadLe16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

inline std::uint32_t ReadLe32(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
