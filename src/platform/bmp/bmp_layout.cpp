// SPDX-License-Identifier: MIT
#include "platform/bmp/bmp_layout.h"

#include "platform/files/errors.h"
#include "image/bmp_format.h"

#include <algorithm>
#include <bit>

namespace {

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

// What the headers say, as read, before any of it is checked against the rest.
struct THeaderFields {
    std::uint32_t InfoSize = 0;
    bool Core = false;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    unsigned Planes = 0;
    unsigned BitsPerPixel = 0;
    std::uint32_t Compression = BiRgb;
    std::uint32_t ColoursUsed = 0;
};

THeaderFields ReadHeaderFields(std::span<const std::uint8_t> file)
{
    NeedBytes(file, BmpFileHeaderSize);
    Require(file[0] == 'B' && file[1] == 'M');
    NeedBytes(file, BmpFileHeaderSize + 4);
    const std::uint8_t* const info = file.data() + BmpFileHeaderSize;
    THeaderFields fields;
    fields.InfoSize = ReadLe32(info);
    Require(fields.InfoSize == BmpCoreHeaderSize || fields.InfoSize == BmpInfoHeaderSize || fields.InfoSize == 52 ||
            fields.InfoSize == 56 || fields.InfoSize == 108 || fields.InfoSize == 124);
    NeedBytes(file, BmpFileHeaderSize + fields.InfoSize);
    fields.Core = fields.InfoSize == BmpCoreHeaderSize;
    if (fields.Core) {
        fields.Width = ReadLe16(info + 4);
        fields.Height = ReadLe16(info + 6);
        fields.Planes = ReadLe16(info + 8);
        fields.BitsPerPixel = ReadLe16(info + 10);
    } else {
        fields.Width = static_cast<std::int32_t>(ReadLe32(info + 4));
        fields.Height = static_cast<std::int32_t>(ReadLe32(info + 8));
        fields.Planes = ReadLe16(info + 12);
        fields.BitsPerPixel = ReadLe16(info + 14);
        fields.Compression = ReadLe32(info + 16);
        fields.ColoursUsed = ReadLe32(info + 32);
    }
    return fields;
}

// The channels of a bit-field picture: the masks follow a longer header
// inside it, a 40-byte header after it. Returns where the palette starts.
std::uint64_t ReadChannels(std::span<const std::uint8_t> file, const THeaderFields& fields, TBitmapLayout& layout)
{
    std::uint64_t tablesAt = BmpFileHeaderSize + fields.InfoSize;
    std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (fields.BitsPerPixel == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }
    if (fields.Compression != BiRgb) {
        const std::uint8_t* at = file.data() + BmpFileHeaderSize + BmpInfoHeaderSize;
        if (fields.InfoSize == BmpInfoHeaderSize) {
            const std::uint32_t maskBytes = fields.Compression == BiAlphaBitFields ? 16 : 12;
            NeedBytes(file, tablesAt + maskBytes);
            at = file.data() + tablesAt;
            tablesAt += maskBytes;
        }
        for (int i = 0; i < 3; ++i)
            masks[i] = ReadLe32(at + 4 * i);
    }
    for (int i = 0; i < 3; ++i)
        layout.Channels[i] = MakeChannel(masks[i], layout.BitsPerPixel);
    return tablesAt;
}

// The palette ends where the pixels start, whatever count the header gives.
void ReadPalette(
    std::span<const std::uint8_t> file, const THeaderFields& fields, std::uint64_t tablesAt, TBitmapLayout& layout)
{
    layout.Palette.fill(0xFF000000);
    if (fields.BitsPerPixel > 8)
        return;
    const std::uint32_t full = 1u << fields.BitsPerPixel;
    const std::uint32_t declared = fields.ColoursUsed == 0 || fields.ColoursUsed > full ? full : fields.ColoursUsed;
    const std::uint32_t entrySize = fields.Core ? 3 : 4;
    const auto count = std::min<std::uint64_t>(declared, (layout.PixelOffset - tablesAt) / entrySize);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = file.data() + tablesAt + i * entrySize;
        layout.Palette[i] = 0xFF000000u | std::uint32_t{entry[2]} << 16 | std::uint32_t{entry[1]} << 8 | entry[0];
    }
}

// Whether the file holds the pixel data the headers describe; sets the
// stride of an uncompressed picture.
void CheckPixelData(std::span<const std::uint8_t> file, TBitmapLayout& layout, bool rle)
{
    const std::uint64_t dataSize = file.size() - layout.PixelOffset;
    if (rle) {
        const std::uint64_t pixels = std::uint64_t(layout.Width) * std::uint64_t(layout.Height);
        if (pixels > std::max(RleFreePixels, RlePixelsPerByte * dataSize))
            throw EStreamReadError();
    } else {
        // Only the padding after the last row may be missing.
        const std::uint64_t rowBits = std::uint64_t(layout.Width) * std::uint64_t(layout.BitsPerPixel);
        layout.Stride = BmpStride(std::uint64_t(layout.Width), std::uint64_t(layout.BitsPerPixel));
        if (dataSize < layout.Stride * std::uint64_t(layout.Height - 1) + (rowBits + 7) / 8)
            throw EStreamReadError();
    }
}

}  // namespace

TBitmapLayout ParseBitmapLayout(std::span<const std::uint8_t> file)
{
    const THeaderFields fields = ReadHeaderFields(file);
    Require(fields.Planes == 1);

    TBitmapLayout layout;
    layout.TopDown = fields.Height < 0;
    const std::int64_t height = fields.Height < 0 ? -fields.Height : fields.Height;  // 64 bits, so INT_MIN too
    Require(fields.Width >= 1 && fields.Width <= MaxBitmapSide && height >= 1 && height <= MaxBitmapSide);
    layout.Width = static_cast<int>(fields.Width);
    layout.Height = static_cast<int>(height);
    layout.BitsPerPixel = static_cast<int>(fields.BitsPerPixel);
    layout.Encoding = EncodingOf(fields.Core, fields.BitsPerPixel, fields.Compression);
    const bool rle = layout.Encoding == TBitmapEncoding::Rle8 || layout.Encoding == TBitmapEncoding::Rle4;
    Require(!(rle && layout.TopDown));  // RLE rows always run from the bottom

    // After the header: the masks if a 40-byte header has bit fields, then the palette.
    std::uint64_t tablesAt = BmpFileHeaderSize + fields.InfoSize;
    if (layout.Encoding == TBitmapEncoding::BitFields)
        tablesAt = ReadChannels(file, fields, layout);

    const std::uint32_t pixelOffset = ReadLe32(file.data() + BmpPixelOffsetAt);
    Require(pixelOffset >= tablesAt);
    NeedBytes(file, pixelOffset);
    layout.PixelOffset = pixelOffset;

    ReadPalette(file, fields, tablesAt, layout);
    CheckPixelData(file, layout, rle);
    return layout;
}
