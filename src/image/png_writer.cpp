// SPDX-License-Identifier: MIT
#include "image/png_writer.h"

#include <zlib.h>

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace {

// Builds a PNG file in memory: the signature, then a header chunk, one chunk with all the deflated
// rows, and an empty end chunk. WriteChunk frames each of them with a length and a checksum, both
// big-endian through this function, which sends the highest byte first: 0x01020304 goes out as 01
// 02 03 04.
void PutU32BE(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void WriteChunk(std::vector<std::uint8_t>& png, std::string_view type, std::span<const std::uint8_t> data)
{
    PutU32BE(png, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so its start is noted after
    // the length is written.
    const std::size_t typeAt = png.size();
    png.insert(png.end(), type.begin(), type.end());
    png.insert(png.end(), data.begin(), data.end());
    const auto crc = crc32(0, png.data() + typeAt, static_cast<uInt>(png.size() - typeAt));
    PutU32BE(png, static_cast<std::uint32_t>(crc));
}

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& raw)
{
    // The buffer starts at zlib's worst-case size; compress2 replaces size with the length it
    // really used, and the resize below cuts off the rest.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> zlib(size);
    if (compress2(zlib.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not compress the image");
    zlib.resize(size);
    return zlib;
}

}  // namespace

std::vector<std::uint8_t> EncodePngPixels(int width, int height, std::span<const std::uint32_t> pixels)
{
    // Filter type 0 before every row, then RGBA.
    std::vector<std::uint8_t> raw;
    // Each row takes one filter byte and four bytes per pixel, 13 for a width of 3.
    raw.reserve((static_cast<std::size_t>(width) * 4 + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        // The span must hold at least width * height pixels, as subspan does not check its range.
        for (const std::uint32_t p : pixels.subspan(
                 static_cast<std::size_t>(y) * static_cast<std::size_t>(width), static_cast<std::size_t>(width))) {
            // Alpha is the top byte of the pixel but comes last in the file.
            raw.push_back(static_cast<std::uint8_t>(p >> 16));
            raw.push_back(static_cast<std::uint8_t>(p >> 8));
            raw.push_back(static_cast<std::uint8_t>(p));
            raw.push_back(static_cast<std::uint8_t>(p >> 24));
        }
    }

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutU32BE(header, static_cast<std::uint32_t>(width));
    PutU32BE(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {
                                    8,  // bits per channel
                                    6,  // RGBA
                                    0,  // deflate
                                    0,  // adaptive filtering
                                    0,  // not interlaced
                                });
    WriteChunk(png, "IHDR", header);
    WriteChunk(png, "IDAT", Deflate(raw));
    WriteChunk(png, "IEND", {});
    return png;
}

std::vector<std::uint8_t> EncodePng(const TRgbaImage& image)
{
    return EncodePngPixels(image.Width, image.Height, image.Pixels);
}
