// SPDX-License-Identifier: MIT
#include "bmp_layout.h"

#include "errors.h"

#include <algorithm>
#include <bit>

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12;  // OS/2: 16-bit sizes, 3-byte palette entries
constexpr std::uint32_t InfoHeaderSize = 40;

enum : std::uint32_t {
    BiRgb = 0,
    BiRle8 = 1,
    BiRle4 = 2,
    BiBitFields = 3,
    BiAlphaBitFields = 6,
};

// An RLE stream can leave pixels unset with end-of-line and delta codes, so a
// few bytes could claim a picture of 16384 x 16384, a gigabyte of pixels. No
// writer needs more than about 128 pixels per byte unless it skips most of the
// picture, so a stream that claims more than 1024 per byte is taken for a cut
// one. Small pictures are let through whatever their stream holds.
constexpr std::uint64_t RlePixelsPerByte = 1024;
constexpr std::uint64_t RleFreePixels = 256 * 256;

void NeedBytes(std::span<const std::uint8_t> file, std::uint64_t size)
{
    if (file.size() < size)
        throw EStreamReadError();
}

void Require(bool valid)
{
    if (!valid)
        throw EInvalidBitmap();
}

TBitmapEncoding EncodingOf(bool core, unsigned bitsPerPixel, std::uint32_t compression)
{
    if (core) {
        Require(bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 24);
        return bitsPerPixel == 24 ? TBitmapEncoding::Rgb24 : TBitmapEncoding::Indexed;
    }
    switch (compression) {
    case BiRgb:
        switch (bitsPerPixel) {
        case 1:
        case 2:
        case 4:
        case 8: return TBitmapEncoding::Indexed;
        case 16:
        case 32: return TBitmapEncoding::BitFields;
        case 24: return TBitmapEncoding::Rgb24;
        }
        break;
    case BiRle8:
        if (bitsPerPixel == 8)
            return TBitmapEncoding::Rle8;
        break;
    case BiRle4:
        if (bitsPerPixel == 4)
            return TBitmapEncoding::Rle4;
        break;
    case BiBitFields:
    case BiAlphaBitFields:
        if (bitsPerPixel == 16 || bitsPerPixel == 32)
            return TBitmapEncoding::BitFields;
        break;
    }
    throw EInvalidBitmap();
}

// A mask must be one run of bits inside the pixel. Wider channels keep their
// top 8 bits; narrower ones are stretched so that all ones give 255.
TBitmapChannel MakeChannel(std::uint32_t mask, int bitsPerPixel)
{
    Require(mask != 0 && (bitsPerPixel == 32 || mask >> bitsPerPixel == 0));
    const int low = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    Require(std::countr_one(mask >> low) == bits);

    TBitmapChannel channel;
    if (bits >= 8) {
        channel.Shift = low + bits - 8;
        channel.Mask = 0xFF;
        for (unsigned v = 0; v < 256; ++v)
            channel.Scale[v] = static_cast<std::uint8_t>(v);
    } else {
        channel.Shift = low;
        channel.Mask = (1u << bits) - 1;
        for (unsigned v = 0; v <= channel.Mask; ++v)
            channel.Scale[v] = static_cast<std::uint8_t>((v * 255 + channel.Mask / 2) / channel.Mask);
    }
    return channel;
}

}  // namespace

TBitmapLayout ParseBitmapLayout(std::span<const std::uint8_t> file)
{
    NeedBytes(file, FileHeaderSize);
    Require(file[0] == 'B' && file[1] == 'M');
    NeedBytes(file, FileHeaderSize + 4);
    const std::uint8_t* const info = file.data() + FileHeaderSize;
    const std::uint32_t infoSize = ReadLe32(info);
    Require(infoSize == CoreHeaderSize || infoSize == InfoHeaderSize || infoSize == 52 || infoSize == 56 ||
            infoSize == 108 || infoSize == 124);
    NeedBytes(file, FileHeaderSize + infoSize);
    const bool core = infoSize == CoreHeaderSize;

    std::int64_t width, height;
    unsigned planes, bitsPerPixel;
    std::uint32_t compression = BiRgb, coloursUsed = 0;
    if (core) {
        width = ReadLe16(info + 4);
        height = ReadLe16(info + 6);
        planes = ReadLe16(info + 8);
        bitsPerPixel = ReadLe16(info + 10);
    } else {
        width = static_cast<std::int32_t>(ReadLe32(info + 4));
        height = static_cast<std::int32_t>(ReadLe32(info + 8));
        planes = ReadLe16(info + 12);
        bitsPerPixel = ReadLe16(info + 14);
        compression = ReadLe32(info + 16);
        coloursUsed = ReadLe32(info + 32);
    }
    Require(planes == 1);

    TBitmapLayout layout;
    layout.TopDown = height < 0;
    height = height < 0 ? -height : height;  // 64 bits, so INT_MIN too
    Require(width >= 1 && width <= MaxBitmapSide && height >= 1 && height <= MaxBitmapSide);
    layout.Width = static_cast<int>(width);
    layout.Height = static_cast<int>(height);
    layout.BitsPerPixel = static_cast<int>(bitsPerPixel);
    layout.Encoding = EncodingOf(core, bitsPerPixel, compression);
    const bool rle = layout.Encoding == TBitmapEncoding::Rle8 || layout.Encoding == TBitmapEncoding::Rle4;
    Require(!(rle && layout.TopDown));  // RLE rows always run from the bottom

    // After the header: the masks if a 40-byte header has bit fields, then the palette.
    std::uint64_t tablesAt = FileHeaderSize + infoSize;
    if (layout.Encoding == TBitmapEncoding::BitFields) {
        std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
        if (bitsPerPixel == 32) {
            masks[0] = 0xFF0000;
            masks[1] = 0x00FF00;
            masks[2] = 0x0000FF;
        }
        if (compression != BiRgb) {
            const std::uint8_t* at = info + InfoHeaderSize;
            if (infoSize == InfoHeaderSize) {
                NeedBytes(file, tablesAt + (compression == BiAlphaBitFields ? 16 : 12));
                at = file.data() + tablesAt;
                tablesAt += compression == BiAlphaBitFields ? 16 : 12;
            }
            for (int i = 0; i < 3; ++i)
                masks[i] = ReadLe32(at + 4 * i);
        }
        for (int i = 0; i < 3; ++i)
            layout.Channels[i] = MakeChannel(masks[i], layout.BitsPerPixel);
    }

    const std::uint32_t pixelOffset = ReadLe32(file.data() + 10);
    Require(pixelOffset >= tablesAt);
    NeedBytes(file, pixelOffset);
    layout.PixelOffset = pixelOffset;

    // The palette ends where the pixels start, whatever count the header gives.
    layout.Palette.fill(0xFF000000);
    if (bitsPerPixel <= 8) {
        const std::uint32_t full = 1u << bitsPerPixel;
        const std::uint32_t declared = coloursUsed == 0 || coloursUsed > full ? full : coloursUsed;
        const std::uint32_t entrySize = core ? 3 : 4;
        const auto count = std::min<std::uint64_t>(declared, (pixelOffset - tablesAt) / entrySize);
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint8_t* entry = file.data() + tablesAt + i * entrySize;
            layout.Palette[i] = 0xFF000000u | std::uint32_t{entry[2]} << 16 | std::uint32_t{entry[1]} << 8 | entry[0];
        }
    }

    const std::uint64_t dataSize = file.size() - pixelOffset;
    if (rle) {
        const std::uint64_t pixels = std::uint64_t(layout.Width) * std::uint64_t(layout.Height);
        if (pixels > std::max(RleFreePixels, RlePixelsPerByte * dataSize))
            throw EStreamReadError();
    } else {
        // Only the padding after the last row may be missing.
        const std::uint64_t rowBits = std::uint64_t(layout.Width) * bitsPerPixel;
        layout.Stride = (rowBits + 31) / 32 * 4;
        if (dataSize < layout.Stride * std::uint64_t(layout.Height - 1) + (rowBits + 7) / 8)
            throw EStreamReadError();
    }
    return layout;
}
