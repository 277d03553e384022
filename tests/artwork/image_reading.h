// SPDX-License-Identifier: MIT
// Reading back what the encoders write, by the formats' own rules rather than
// by the encoders' code, and test images with every channel varying.
#pragma once

#include "artwork/art.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

using TBytes = std::vector<std::uint8_t>;

// at() throws on an offset beyond the buffer instead of reading past it. The result is 32 bits
// wide, which lets Le32 shift its upper half by 16 without overflowing int.
inline std::uint32_t Le16(const TBytes& b, std::size_t at)
{
    return static_cast<std::uint32_t>(b.at(at) | b.at(at + 1) << 8);
}

inline std::uint32_t Le32(const TBytes& b, std::size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }

// High byte first, as PNG stores its numbers: 00 00 01 00 reads as 256. The casts come before the
// shifts because a byte of 0x80 or more, promoted to int, would not fit after a shift by 24.
inline std::uint32_t Be32(const TBytes& b, std::size_t at)
{
    return static_cast<std::uint32_t>(b.at(at)) << 24 | static_cast<std::uint32_t>(b.at(at + 1)) << 16 |
           static_cast<std::uint32_t>(b.at(at + 2)) << 8 | b.at(at + 3);
}

inline TBytes Bytes(std::string_view s) { return TBytes(s.begin(), s.end()); }

// A bit at a time, to check the table-driven one against.
inline std::uint32_t SlowCrc32(const TBytes& b, std::size_t from, std::size_t to)
{
    // The range is half open, and "to" must not exceed the size, as b[i] is unchecked. Starting
    // from all ones and returning the complement are both part of the CRC that PNG uses.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < to; ++i) {
        crc ^= b[i];
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// Pixels are packed as alpha, red, green, blue from the top byte down: (2, 1) becomes 0x55020103.
// The masks keep each channel within its byte once a sum or coordinate passes 255.
inline TArtImage Gradient(int width, int height)
{
    TArtImage image(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.At(x, y) = static_cast<std::uint32_t>((x * 37 + y * 11) & 0xFF) << 24 |
                             static_cast<std::uint32_t>(x & 0xFF) << 16 | static_cast<std::uint32_t>(y & 0xFF) << 8 |
                             static_cast<std::uint32_t>((x + y) & 0xFF);
    return image;
}

inline TBytes ReadFileBytes(const std::string& name)
{
    // A file that cannot be opened fails the running test, but not fatally: the caller goes on
    // with an empty vector.
    std::ifstream file(name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    return TBytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The whole zlib stream, its checksum checked; empty when it is not one.
inline TBytes Inflate(const TBytes& zlib)
{
    TBytes raw;
    // inflateInit reads the allocator fields, and zeroes there select zlib's own allocator.
    z_stream stream{};
    EXPECT_EQ(inflateInit(&stream), Z_OK);
    stream.next_in = const_cast<Bytef*>(zlib.data());
    stream.avail_in = static_cast<uInt>(zlib.size());
    std::array<std::uint8_t, 1 << 16> buffer{};
    int result = Z_OK;
    // Truncated input ends the loop with Z_BUF_ERROR once no progress is possible, and damaged
    // input with Z_DATA_ERROR, so neither can make it spin.
    while (result == Z_OK) {
        stream.next_out = buffer.data();
        stream.avail_out = static_cast<uInt>(buffer.size());
        result = inflate(&stream, Z_NO_FLUSH);
        raw.insert(raw.end(), buffer.begin(), buffer.end() - stream.avail_out);
    }
    EXPECT_EQ(result, Z_STREAM_END);
    EXPECT_EQ(stream.avail_in, 0u) << "bytes after the stream";
    inflateEnd(&stream);
    return result == Z_STREAM_END ? raw : TBytes{};
}

// Walks the chunks, checking each CRC, and inflates the image data.
struct TPngFile {
    std::vector<std::string> Chunks;
    // Both stay 0 unless the header chunk holds exactly 13 bytes.
    std::uint32_t Width = 0, Height = 0;
    TBytes Header;
    TBytes Raw;
};

inline TPngFile ReadPng(const TBytes& png)
{
    TPngFile file;
    const TBytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
    TBytes zlib;
    std::size_t at = 8;
    // A chunk takes 12 bytes besides its data: length, type and CRC, four each.
    while (at + 12 <= png.size()) {
        const std::uint32_t length = Be32(png, at);
        const std::string type(
            png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        EXPECT_LE(at + 12 + length, png.size());
        // The CRC covers type and data but not the length field; for an empty IEND that is just
        // the four type bytes.
        EXPECT_EQ(Be32(png, at + 8 + length), SlowCrc32(png, at + 4, at + 8 + length)) << type;
        const auto data = png.begin() + static_cast<std::ptrdiff_t>(at + 8);
        if (type == "IHDR")
            file.Header.assign(data, data + length);
        // Image data may be split over several chunks that form one zlib stream, so the pieces are
        // joined before inflating.
        if (type == "IDAT")
            zlib.insert(zlib.end(), data, data + length);
        file.Chunks.push_back(type);
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size());
    if (file.Header.size() == 13) {
        file.Width = Be32(file.Header, 0);
        file.Height = Be32(file.Header, 4);
    }

    EXPECT_GE(zlib.size(), 6u);
    file.Raw = Inflate(zlib);
    return file;
}

inline void ExpectPngHolds(const TBytes& png, const TArtImage& image)
{
    const TPngFile file = ReadPng(png);
    EXPECT_EQ(file.Chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    // Fatal, because Header[8] to Header[12] are read unchecked below. It leaves only this
    // function; the calling test goes on.
    ASSERT_EQ(file.Header.size(), 13u);
    EXPECT_EQ(file.Width, static_cast<std::uint32_t>(image.Width));
    EXPECT_EQ(file.Height, static_cast<std::uint32_t>(image.Height));
    EXPECT_EQ(file.Header[8], 8);   // bits per channel
    EXPECT_EQ(file.Header[9], 6);   // RGBA
    EXPECT_EQ(file.Header[10], 0);  // deflate
    EXPECT_EQ(file.Header[11], 0);  // adaptive filtering
    EXPECT_EQ(file.Header[12], 0);  // not interlaced
    const std::size_t stride = static_cast<std::size_t>(image.Width) * 4 + 1;
    ASSERT_EQ(file.Raw.size(), stride * static_cast<std::size_t>(image.Height));
    for (int y = 0; y < image.Height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * stride;
        // Filter 0 leaves a row as it is, so its bytes can be compared without undoing a
        // prediction.
        ASSERT_EQ(file.Raw[row], 0) << "filter of row " << y;
        for (int x = 0; x < image.Width; ++x) {
            const std::size_t at = row + 1 + static_cast<std::size_t>(x) * 4;
            const std::uint32_t p = image.At(x, y);
            // The file holds red, green, blue, alpha; this regroups them with alpha on top, as
            // At() gives them.
            const std::uint32_t read = static_cast<std::uint32_t>(file.Raw[at + 3]) << 24 |
                                       static_cast<std::uint32_t>(file.Raw[at]) << 16 |
                                       static_cast<std::uint32_t>(file.Raw[at + 1]) << 8 | file.Raw[at + 2];
            if (read != p)
                FAIL() << "pixel (" << x << ", " << y << ")";
        }
    }
}
