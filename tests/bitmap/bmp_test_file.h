// SPDX-License-Identifier: MIT
// Bitmap files put together field by field, and what reading one gave, shared
// by the decoder's tests and the file reader's.
#pragma once

#include "platform/bmp/bmp_reader.h"
#include "platform/files/errors.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using TBytes = std::vector<std::uint8_t>;
using TPixels = std::vector<std::uint32_t>;

inline const std::string StreamRead = "Stream read error";
inline const std::string Invalid = "Bitmap image is not valid";

constexpr std::uint32_t Red = 0xFFFF0000, Green = 0xFF00FF00, Blue = 0xFF0000FF;
constexpr std::uint32_t White = 0xFFFFFFFF, Black = 0xFF000000, Odd = 0xFF123456;
// Palette colours, written as 0xRRGGBB and read back opaque.
constexpr std::uint32_t P0 = 0x111111, P1 = 0xFF0000, P2 = 0x00FF00, P3 = 0x0000FF;
constexpr std::uint32_t Opaque(std::uint32_t rgb) { return 0xFF000000 | rgb; }

inline void Put16(TBytes& out, std::size_t at, std::uint32_t v)
{
    out[at] = std::uint8_t(v);
    out[at + 1] = std::uint8_t(v >> 8);
}

inline void Put32(TBytes& out, std::size_t at, std::uint32_t v)
{
    Put16(out, at, v & 0xFFFF);
    Put16(out, at + 2, v >> 16);
}

// A bitmap file put together field by field, any of which may be set wrong.
struct TBmpFile {
    std::uint32_t HeaderSize = 40;
    std::int32_t Width = 2;
    std::int32_t Height = 2;
    std::uint16_t Planes = 1;
    std::uint16_t Bits = 24;
    std::uint32_t Compression = 0;
    std::uint32_t ColoursUsed = 0;
    std::vector<std::uint32_t> Masks;             // in a header of 52 bytes or more, else after it
    std::vector<std::uint32_t> Palette;           // 0xRRGGBB; 3 bytes each after a 12-byte header, else 4
    TBytes Pixels = {0, 0, 255, 0, 255, 0, 0, 0,  // bottom row: red, green
        255, 0, 0, 255, 255, 255, 0, 0};          // top row: blue, white
    std::optional<std::uint32_t> PixelOffset;     // right after the palette unless set

    TBytes Bytes() const
    {
        const bool core = HeaderSize == 12;
        TBytes out(14 + std::max<std::uint32_t>(HeaderSize, core ? 12 : 40));  // room for the fields
        out[0] = 'B';
        out[1] = 'M';
        Put32(out, 14, HeaderSize);
        if (core) {
            Put16(out, 18, std::uint32_t(Width));
            Put16(out, 20, std::uint32_t(Height));
            Put16(out, 22, Planes);
            Put16(out, 24, Bits);
        } else {
            Put32(out, 18, std::uint32_t(Width));
            Put32(out, 22, std::uint32_t(Height));
            Put16(out, 26, Planes);
            Put16(out, 28, Bits);
            Put32(out, 30, Compression);
            Put32(out, 46, ColoursUsed);
        }
        for (std::size_t i = 0; i < Masks.size(); ++i) {
            if (HeaderSize == 40)
                out.resize(out.size() + 4);
            Put32(out, HeaderSize == 40 ? out.size() - 4 : 54 + 4 * i, Masks[i]);
        }
        for (const std::uint32_t colour : Palette) {
            out.push_back(std::uint8_t(colour));
            out.push_back(std::uint8_t(colour >> 8));
            out.push_back(std::uint8_t(colour >> 16));
            if (!core)
                out.push_back(0);
        }
        Put32(out, 10, PixelOffset.value_or(std::uint32_t(out.size())));
        out.insert(out.end(), Pixels.begin(), Pixels.end());
        Put32(out, 2, std::uint32_t(out.size()));
        return out;
    }
};

// The 2 x 2 default file with one thing changed.
inline TBytes With(const std::function<void(TBmpFile&)>& change)
{
    TBmpFile file;
    change(file);
    return file.Bytes();
}

inline TBytes Cut(TBytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

inline TBytes Poke(TBytes bytes, std::size_t at, std::uint8_t value)
{
    bytes[at] = value;
    return bytes;
}

inline TBytes Poke32(TBytes bytes, std::size_t at, std::uint32_t value)
{
    Put32(bytes, at, value);
    return bytes;
}

inline TBytes Append(TBytes bytes, const TBytes& tail)
{
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

struct TOutcome {
    std::string Error;  // empty for a picture
    int Width = 0;
    int Height = 0;
    TPixels Pixels;  // top row first
};

inline TOutcome Fails(const std::string& error) { return {error, 0, 0, {}}; }
inline TOutcome Gives(int width, int height, TPixels pixels) { return {"", width, height, std::move(pixels)}; }

inline TOutcome Decode(const TBytes& file)
{
    // A copy of exactly the file's size, so that the sanitizers catch any read past its end.
    const auto exact = std::make_unique<std::uint8_t[]>(file.size());
    std::copy(file.begin(), file.end(), exact.get());
    try {
        TBitmapPixels picture = DecodeBitmap({exact.get(), file.size()});
        return Gives(picture.Width, picture.Height, std::move(picture.Pixels));
    } catch (const EPlatformError& error) {
        return Fails(error.Message());
    }
}

inline void ExpectOutcome(const TOutcome& actual, const TOutcome& expected)
{
    EXPECT_EQ(actual.Error, expected.Error);
    EXPECT_EQ(actual.Width, expected.Width);
    EXPECT_EQ(actual.Height, expected.Height);
    EXPECT_EQ(actual.Pixels, expected.Pixels);
}

inline const TPixels DefaultPicture = {Blue, White, Red, Green};
inline const std::vector<std::uint32_t> FourColours = {P0, P1, P2, P3};
