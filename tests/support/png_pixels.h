// SPDX-License-Identifier: MIT
// The pixels of a PNG file the programs wrote, read by the format's rules:
// 8-bit RGBA, rows unfiltered, the image data one zlib stream.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Walks the chunks of a PNG once, taking the size from IHDR and the compressed bytes from IDAT,
// then inflates those in one call and packs each pixel into a word. Departures from the expected
// form are recorded as non-fatal test failures, so the caller carries on; a bad signature or
// failed inflating gives it an empty picture.
struct TPngPixels {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;  // 0xAARRGGBB, rows from the top
};

inline TPngPixels ReadPngPixels(const std::string& fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    // A file that did not open yields no bytes and so fails the signature check.
    const std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // PNG numbers are big-endian: 00 00 01 C9 reads as 457. Reading past the end throws.
    const auto be32 = [&png](std::size_t at) {
        return static_cast<std::uint32_t>(png.at(at)) << 24 | static_cast<std::uint32_t>(png.at(at + 1)) << 16 |
               static_cast<std::uint32_t>(png.at(at + 2)) << 8 | png.at(at + 3);
    };
    TPngPixels picture;
    const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || !std::equal(signature.begin(), signature.end(), png.begin())) {
        ADD_FAILURE() << fileName << " is no PNG file";
        return picture;
    }
    std::vector<std::uint8_t> zlib;
    // Twelve bytes surround each chunk's data: length, type and checksum, four each. A 13-byte
    // IHDR at 8 puts the next chunk at 33.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = be32(at);
        const std::string type(
            png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const auto data = png.begin() + static_cast<std::ptrdiff_t>(at + 8);
        // The checksum covers type and data but not the length field.
        EXPECT_EQ(be32(at + 8 + length), crc32(0, &png[at + 4], length + 4)) << type;
        if (type == "IHDR") {
            picture.Width = static_cast<int>(be32(at + 8));
            picture.Height = static_cast<int>(be32(at + 12));
            EXPECT_EQ(std::vector<std::uint8_t>(data + 8, data + 13), (std::vector<std::uint8_t>{8, 6, 0, 0, 0}));
        }
        // The stream may be split over several IDAT chunks, joined here in file order.
        if (type == "IDAT")
            zlib.insert(zlib.end(), data, data + length);
        at += 12 + length;
    }
    // Each row starts with its filter byte: 2 pixels take 9 bytes.
    const std::size_t stride = static_cast<std::size_t>(picture.Width) * 4 + 1;
    std::vector<std::uint8_t> raw(stride * static_cast<std::size_t>(picture.Height));
    uLongf size = static_cast<uLongf>(raw.size());
    // A stream that is too short still returns Z_OK, so the size written is compared too.
    if (uncompress(raw.data(), &size, zlib.data(), static_cast<uLong>(zlib.size())) != Z_OK || size != raw.size()) {
        ADD_FAILURE() << fileName << ": the image data does not inflate to its rows";
        return {};
    }
    for (int y = 0; y < picture.Height; ++y) {
        const std::uint8_t* row = &raw[static_cast<std::size_t>(y) * stride];
        EXPECT_EQ(row[0], 0) << "filter of row " << y;
        for (int x = 0; x < picture.Width; ++x) {
            const std::uint8_t* p = row + 1 + 4 * x;
            // Bytes 10 20 30 FF become 0xFF102030.
            picture.Pixels.push_back(static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                                     static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
        }
    }
    return picture;
}
