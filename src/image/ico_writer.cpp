// SPDX-License-Identifier: MIT
#include "image/ico_writer.h"

#include "image/bmp_format.h"
#include "image/bmp_writer.h"
#include "image/byte_writer.h"
#include "image/png_writer.h"

namespace {

// An icon entry's bitmap: the header says twice the height, for the colour
// rows (BGRA, from the bottom) and then the mask rows, one bit a pixel, set
// where the pixel is fully transparent, for readers that ignore alpha.
std::vector<std::uint8_t> EncodeIconBitmap(const TRgbaImage& image)
{
    const auto width = static_cast<std::uint32_t>(image.Width);
    const auto height = static_cast<std::uint32_t>(image.Height);
    const auto maskStride = static_cast<std::uint32_t>(BmpStride(width, 1));
    const std::uint32_t pixelBytes = (width * 4 + maskStride) * height;
    std::vector<std::uint8_t> bitmap;
    bitmap.reserve(BmpInfoHeaderSize + pixelBytes);
    TByteWriter out(bitmap);
    WriteBmpInfoHeader(out,
        {.Width = width, .Height = height * 2, .BitsPerPixel = 32, .Compression = BiRgb, .PixelBytes = pixelBytes});
    for (int y = image.Height - 1; y >= 0; --y)
        for (int x = 0; x < image.Width; ++x) {
            const std::uint32_t p = image.At(x, y);
            out.U8(p);
            out.U8(p >> 8);
            out.U8(p >> 16);
            out.U8(p >> 24);
        }
    for (int y = image.Height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskStride, 0);
        for (int x = 0; x < image.Width; ++x)
            if (image.At(x, y) >> 24 == 0)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        out.Bytes(row);
    }
    return bitmap;
}

}  // namespace

std::vector<std::uint8_t> EncodeIco(std::span<const TRgbaImage> images)
{
    constexpr std::uint32_t directorySize = 6, entrySize = 16;
    constexpr int largest = 256;  // written as 0 in the entry's byte
    std::vector<std::vector<std::uint8_t>> bodies;
    for (const TRgbaImage& image : images)
        bodies.push_back(image.Width == largest ? EncodePng(image) : EncodeIconBitmap(image));

    std::vector<std::uint8_t> ico;
    TByteWriter out(ico);
    out.U16LE(0);  // reserved
    out.U16LE(1);  // an icon, not a cursor
    out.U16LE(static_cast<std::uint32_t>(images.size()));
    auto offset = static_cast<std::uint32_t>(directorySize + entrySize * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        out.U8(static_cast<std::uint32_t>(images[i].Width % largest));
        out.U8(static_cast<std::uint32_t>(images[i].Height % largest));
        out.U8(0);      // no palette
        out.U8(0);      // reserved
        out.U16LE(1);   // planes
        out.U16LE(32);  // bits per pixel
        out.U32LE(static_cast<std::uint32_t>(bodies[i].size()));
        out.U32LE(offset);
        offset += static_cast<std::uint32_t>(bodies[i].size());
    }
    for (const std::vector<std::uint8_t>& body : bodies)
        out.Bytes(body);
    return ico;
}
