// SPDX-License-Identifier: MIT
#include "image/bmp_writer.h"

#include <algorithm>
#include <span>

#include "image/bmp_format.h"

namespace {

// Turns a picture into a bitmap file in memory, either as plain 24-bit rows or as palette indices
// packed row by row into runs and literals. Both paths append the file header, the info header and
// the pixels through one TByteWriter, so the order of the calls is the layout of the file. The
// packed path finishes its palette and pixel stream first, because the headers state their sizes.
constexpr std::uint32_t PixelsPerMetre72Dpi = 2835;

void WriteFileHeader(TByteWriter& out, std::uint32_t pixelOffset, std::uint32_t pixelBytes)
{
    out.Text("BM");
    // The offset already counts the headers and any palette, so adding the pixel bytes gives the
    // whole file's size.
    out.U32LE(pixelOffset + pixelBytes);
    out.U32LE(0);  // two reserved words
    out.U32LE(pixelOffset);
}

// The colours used, without alpha, in increasing order.
std::vector<std::uint32_t> PaletteOf(const TRgbaImage& image)
{
    std::vector<std::uint32_t> palette;
    for (std::uint32_t p : image.Pixels)
        palette.push_back(p & 0xFFFFFF);
    // std::unique drops only neighbouring duplicates, so the sort must come first; the binary
    // search in EncodeRle8Stream needs the order too.
    std::ranges::sort(palette);
    palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    return palette;
}

// One row of palette indices: runs of two or more as (count, index);
// anything else as literal stretches of three or more, padded to even
// length, or as runs of one where a stretch would be shorter.
void EncodeRle8Row(TByteWriter& d, std::span<const std::uint8_t> row)
{
    // The count has to fit one byte: 256 equal pixels give a run of 255 and leave one pixel over
    // for the next pass.
    const auto runAt = [&row](std::size_t at) {
        std::size_t n = 1;
        while (at + n < row.size() && n < 255 && row[at + n] == row[at])
            ++n;
        return n;
    };
    std::size_t x = 0;
    while (x < row.size()) {
        std::size_t run = runAt(x);
        if (run >= 2) {
            d.U8(static_cast<std::uint32_t>(run));
            d.U8(row[x]);
            x += run;
            continue;
        }
        // A literal stretch stops where a pair begins, so that the pair can be written as a run.
        std::size_t end = x;
        while (end < row.size() && end - x < 255 && runAt(end) < 2)
            ++end;
        // After a 0 byte the values 0, 1 and 2 are codes (end of line, end of bitmap, delta), so a
        // literal count must be at least 3. The row 1 2 3 3 becomes 01 01, 01 02, 02 03.
        if (end - x < 3) {
            for (; x < end; ++x) {
                d.U8(1);
                d.U8(row[x]);
            }
            continue;
        }
        d.U8(0);
        d.U8(static_cast<std::uint32_t>(end - x));
        d.Bytes(row.subspan(x, end - x));
        // The pad byte is not part of the count: the literals 5 6 7 are stored as 00 03 05 06 07
        // 00.
        if ((end - x) % 2 != 0)
            d.U8(0);
        x = end;
    }
}

// The run-length-encoded stream of the whole picture, rows from the bottom.
std::vector<std::uint8_t> EncodeRle8Stream(const TRgbaImage& image, const std::vector<std::uint32_t>& palette)
{
    // Masks alpha off just as PaletteOf does, so the search finds an exact match. The index fits a
    // byte because EncodeBmpRle8 turns away larger palettes before calling this.
    const auto indexOf = [&palette](std::uint32_t p) {
        return static_cast<std::uint8_t>(std::ranges::lower_bound(palette, p & 0xFFFFFF) - palette.begin());
    };
    std::vector<std::uint8_t> data;
    TByteWriter d(data);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.Width));
    for (int y = image.Height - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width; ++x)
            row[static_cast<std::size_t>(x)] = indexOf(image.At(x, y));
        EncodeRle8Row(d, row);
        d.U8(0);
        d.U8(y == 0 ? 1 : 0);  // end of line, or of the bitmap
    }
    return data;
}

}  // namespace

void WriteBmpInfoHeader(TByteWriter& out, const TBmpInfoHeader& header)
{
    out.U32LE(BmpInfoHeaderSize);
    out.U32LE(header.Width);
    out.U32LE(header.Height);
    out.U16LE(1);  // planes
    out.U16LE(header.BitsPerPixel);
    out.U32LE(header.Compression);
    out.U32LE(header.PixelBytes);
    out.U32LE(header.PixelsPerMetre);
    out.U32LE(header.PixelsPerMetre);
    out.U32LE(header.ColoursUsed);
    out.U32LE(0);  // important colours
}

std::vector<std::uint8_t> EncodeBmp(const TRgbaImage& image)
{
    const auto width = static_cast<std::uint32_t>(image.Width);
    const auto height = static_cast<std::uint32_t>(image.Height);
    // Five pixels take 15 bytes and a stride of 16, so each row gets one zero byte after its
    // pixels.
    const auto stride = static_cast<std::uint32_t>(BmpStride(width, 24));
    const std::uint32_t pixelBytes = stride * height;
    const std::uint32_t offset = BmpFileHeaderSize + BmpInfoHeaderSize;

    std::vector<std::uint8_t> bmp;
    bmp.reserve(offset + pixelBytes);
    TByteWriter out(bmp);
    WriteFileHeader(out, offset, pixelBytes);
    WriteBmpInfoHeader(out, {.Width = width,
                                .Height = height,
                                .BitsPerPixel = 24,
                                .Compression = BiRgb,
                                .PixelBytes = pixelBytes,
                                .PixelsPerMetre = PixelsPerMetre72Dpi});
    for (int y = image.Height - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width; ++x) {
            const std::uint32_t p = image.At(x, y);
            // U8 keeps the low byte of what it is given, so the shifts put out blue, green, then
            // red.
            out.U8(p);
            out.U8(p >> 8);
            out.U8(p >> 16);
        }
        for (std::uint32_t pad = width * 3; pad < stride; ++pad)
            out.U8(0);
    }
    return bmp;
}

std::vector<std::uint8_t> EncodeBmpRle8(const TRgbaImage& image)
{
    const std::vector<std::uint32_t> palette = PaletteOf(image);
    // Checked before encoding, since a palette position above 255 would wrap when cast to a byte.
    if (palette.size() > 256)
        return {};
    const std::vector<std::uint8_t> data = EncodeRle8Stream(image, palette);

    const auto paletteBytes = static_cast<std::uint32_t>(palette.size() * 4);
    const std::uint32_t offset = BmpFileHeaderSize + BmpInfoHeaderSize + paletteBytes;
    std::vector<std::uint8_t> bmp;
    TByteWriter out(bmp);
    WriteFileHeader(out, offset, static_cast<std::uint32_t>(data.size()));
    WriteBmpInfoHeader(out, {.Width = static_cast<std::uint32_t>(image.Width),
                                .Height = static_cast<std::uint32_t>(image.Height),
                                .BitsPerPixel = 8,
                                .Compression = BiRle8,
                                .PixelBytes = static_cast<std::uint32_t>(data.size()),
                                .PixelsPerMetre = PixelsPerMetre72Dpi,
                                .ColoursUsed = static_cast<std::uint32_t>(palette.size())});
    for (std::uint32_t colour : palette) {
        out.U8(colour);
        out.U8(colour >> 8);
        out.U8(colour >> 16);
        out.U8(0);
    }
    out.Bytes(data);
    return bmp;
}
