// SPDX-License-Identifier: MIT
// Reads what paint programs write: the 12-byte OS/2 header and the 40, 52, 56,
// 108 and 124-byte Windows ones; 1, 2, 4 and 8-bit palettes, RLE8 and RLE4;
// 16 and 32 bits with or without bit-field masks; 24 bits; rows from the
// bottom or, outside RLE, from the top. Alpha is dropped: every pixel is opaque.
//
// The choices the format leaves open:
// - a palette index past the file's palette gives black; the palette ends
//   where the pixel data starts, whatever count the header gives;
// - pixels an RLE stream never sets get the first palette colour (black when
//   the file holds no palette); RLE runs and deltas that leave the picture are
//   clipped rather than taken for errors, but the stream must still reach its
//   end-of-bitmap code;
// - a bit-field mask must be one run of bits inside the pixel; channels wider
//   than 8 bits keep their top 8, narrower ones are stretched to 0..255;
// - an empty file is too short for its header like any other, never an empty
//   picture;
// - the padding after the last row may be missing, any other pixel byte may not;
// - the file size and image size fields are ignored, being wrong in many files;
// - an RLE picture of more than 256 x 256 pixels needs a byte of data for every
//   1024 of them, so that a few bytes cannot make us allocate a gigabyte.
#include "platform/bmp/bmp_reader.h"

#include "platform/bmp/bmp_layout.h"
#include "platform/bmp/bmp_pixels.h"
#include "platform/files/errors.h"
#include "platform/files/whole_file.h"

void DecodeBitmapInto(std::span<const std::uint8_t> file, const TPixelAllocator& allocate)
{
    const TBitmapLayout layout = ParseBitmapLayout(file);
    const std::span<std::uint32_t> pixels = allocate(layout.Width, layout.Height);
    DecodeBitmapPixels(layout, file, pixels.first(std::size_t(layout.Width) * std::size_t(layout.Height)));
}

TBitmapPixels DecodeBitmap(std::span<const std::uint8_t> file)
{
    TBitmapPixels picture;
    DecodeBitmapInto(file, [&picture](int width, int height) {
        picture.Width = width;
        picture.Height = height;
        picture.Pixels.resize(std::size_t(width) * std::size_t(height));
        return std::span<std::uint32_t>(picture.Pixels);
    });
    return picture;
}

TBitmapPixels ReadBitmapFile(const std::string& fileName) { return DecodeBitmap(ReadWholeFile(fileName).View()); }
