// SPDX-License-Identifier: MIT
// Windows bitmap files, written: rows from the bottom, at 72 dots per inch.
#pragma once

#include <cstdint>
#include <vector>

#include "image/byte_writer.h"
#include "image/rgba_image.h"

// A 24-bit bottom-up Windows bitmap file; alpha is ignored.
std::vector<std::uint8_t> EncodeBmp(const TRgbaImage& image);

// The same pixels as an 8-bit run-length-encoded bitmap with a palette of
// the colours used, in increasing order; empty when there are more than 256.
std::vector<std::uint8_t> EncodeBmpRle8(const TRgbaImage& image);

// What a BITMAPINFOHEADER says, where it differs from one picture to the next.
struct TBmpInfoHeader {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;  // written positive: rows from the bottom
    std::uint32_t BitsPerPixel = 0;
    std::uint32_t Compression = 0;  // TBmpCompression
    std::uint32_t PixelBytes = 0;
    std::uint32_t PixelsPerMetre = 0;
    std::uint32_t ColoursUsed = 0;
};

// The 40-byte header, also the start of each bitmap inside an icon file.
void WriteBmpInfoHeader(TByteWriter& out, const TBmpInfoHeader& header);
