// SPDX-License-Identifier: MIT
#include <algorithm>
#include <array>
#include <cstdio>

#include "art.h"
#include "png_writer.h"

namespace {

// Turns a TArtImage into the bytes of image files held in memory: 24-bit and run-length-encoded
// bitmaps, PNG and Windows icons. It can also wrap finished bytes as C++ source. The bitmap and
// icon encoders append through a TByteWriter, which refers to the caller's vector and so must not
// outlive it. Headers carry sizes and offsets, so these are worked out, or the bodies built,
// before the header is written. Pixels are 32-bit words with alpha in the top byte, then red,
// green and blue.
class TByteWriter {
public:
    explicit TByteWriter(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    // Keeps the low byte only, so callers can pass a shifted word without masking it.
    void U8(std::uint32_t v) { bytes_.push_back(static_cast<std::uint8_t>(v & 0xFF)); }
    void U16LE(std::uint32_t v)
    {
        U8(v);
        U8(v >> 8);
    }
    void U32LE(std::uint32_t v)
    {
        U16LE(v);
        U16LE(v >> 16);
    }
    void U32BE(std::uint32_t v)
    {
        U8(v >> 24);
        U8(v >> 16);
        U8(v >> 8);
        U8(v);
    }
    // Appended by hand rather than with vector::insert, which g++ 12 at -O3
    // misreads as an overflow (a false -Wstringop-overflow).
    void Bytes(std::span<const std::uint8_t> b)
    {
        // The old size is taken before the resize, as it marks where the new bytes go. The resize
        // may move the storage, so b must not view the vector being written.
        const std::size_t at = bytes_.size();
        bytes_.resize(at + b.size());
        std::copy(b.begin(), b.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    void Text(std::string_view s)
    {
        for (const char c : s)
            U8(static_cast<std::uint8_t>(c));
    }

private:
    std::vector<std::uint8_t>& bytes_;
};

constexpr std::uint32_t InfoHeaderSize = 40;
// 72 dots to the inch is 72 / 0.0254 = 2834.6 dots to the metre, rounded.
constexpr std::uint32_t PixelsPerMetre72Dpi = 2835;

// BITMAPINFOHEADER of an uncompressed bitmap, rows from the bottom.
void WriteInfoHeader(TByteWriter& out, std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel,
    std::uint32_t pixelBytes, std::uint32_t pixelsPerMetre)
{
    // The fields down to the last must add up to these 40 bytes, because readers use the size to
    // find what follows.
    out.U32LE(InfoHeaderSize);
    out.U32LE(width);
    out.U32LE(height);  // positive: rows from the bottom
    out.U16LE(1);       // planes
    out.U16LE(bitsPerPixel);
    out.U32LE(0);  // BI_RGB
    out.U32LE(pixelBytes);
    out.U32LE(pixelsPerMetre);
    out.U32LE(pixelsPerMetre);
    out.U32LE(0);  // colours used
    out.U32LE(0);  // important colours
}

// An icon entry's bitmap: the header says twice the height, for the colour
// rows (BGRA, from the bottom) and then the mask rows, one bit a pixel, set
// where the pixel is fully transparent, for readers that ignore alpha.
std::vector<std::uint8_t> EncodeIconBitmap(const TArtImage& image)
{
    const auto width = static_cast<std::uint32_t>(image.Width);
    const auto height = static_cast<std::uint32_t>(image.Height);
    // Mask rows are padded to whole 32-bit words: a width of 16 takes 4 bytes, a width of 48 takes
    // 8.
    const std::uint32_t maskStride = (width + 31) / 32 * 4;
    const std::uint32_t pixelBytes = (width * 4 + maskStride) * height;
    std::vector<std::uint8_t> bitmap;
    bitmap.reserve(InfoHeaderSize + pixelBytes);
    TByteWriter out(bitmap);
    WriteInfoHeader(out, width, height * 2, 32, pixelBytes, 0);
    for (int y = image.Height - 1; y >= 0; --y)
        for (int x = 0; x < image.Width; ++x) {
            // Lowest byte first turns the word into blue, green, red, alpha.
            const std::uint32_t p = image.At(x, y);
            out.U8(p);
            out.U8(p >> 8);
            out.U8(p >> 16);
            out.U8(p >> 24);
        }
    // A second pass, because the whole mask follows the last colour row.
    for (int y = image.Height - 1; y >= 0; --y) {
        // Starts at zero, so padding bits stay clear. The leftmost pixel is the top bit: x = 10
        // sets 0x20 in byte 1.
        std::vector<std::uint8_t> row(maskStride, 0);
        for (int x = 0; x < image.Width; ++x)
            if (image.At(x, y) >> 24 == 0)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        out.Bytes(row);
    }
    return bitmap;
}

}  // namespace

// Alpha is dropped, so a transparent pixel is written with whatever colour its low bytes hold.
std::vector<std::uint8_t> EncodeBmp(const TArtImage& image)
{
    constexpr std::uint32_t fileHeaderSize = 14;
    const auto width = static_cast<std::uint32_t>(image.Width);
    const auto height = static_cast<std::uint32_t>(image.Height);
    // Rows must fill whole 4-byte units: 455 pixels take 1365 bytes, padded to 1368.
    const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = stride * height;
    const std::uint32_t offset = fileHeaderSize + InfoHeaderSize;

    std::vector<std::uint8_t> bmp;
    bmp.reserve(offset + pixelBytes);
    TByteWriter out(bmp);
    out.Text("BM");
    out.U32LE(offset + pixelBytes);
    out.U32LE(0);  // two reserved words
    out.U32LE(offset);
    WriteInfoHeader(out, width, height, 24, pixelBytes, PixelsPerMetre72Dpi);
    for (int y = image.Height - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width; ++x) {
            const std::uint32_t p = image.At(x, y);
            out.U8(p);
            out.U8(p >> 8);
            out.U8(p >> 16);
        }
        for (std::uint32_t pad = width * 3; pad < stride; ++pad)
            out.U8(0);
    }
    return bmp;
}

// Returns an empty vector when the image has more than 256 colours, since an index is one byte;
// callers must check for that.
std::vector<std::uint8_t> EncodeBmpRle8(const TArtImage& image)
{
    std::vector<std::uint32_t> palette;
    for (std::uint32_t p : image.Pixels)
        palette.push_back(p & 0xFFFFFF);
    // Sorting brings equal colours together for unique and lets indexOf search by halves. It also
    // makes the palette independent of where the colours stand in the picture.
    std::ranges::sort(palette);
    palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    if (palette.size() > 256)
        return {};
    // Expects a colour that is in the palette, which holds for every pixel of this image;
    // lower_bound would give a wrong index for another.
    const auto indexOf = [&palette](std::uint32_t p) {
        return static_cast<std::uint8_t>(std::ranges::lower_bound(palette, p & 0xFFFFFF) - palette.begin());
    };

    // Runs of two or more as (count, index); anything else as literal
    // stretches of three or more, padded to even length. Rows from the bottom.
    std::vector<std::uint8_t> data;
    TByteWriter d(data);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.Width));
    for (int y = image.Height - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width; ++x)
            row[static_cast<std::size_t>(x)] = indexOf(image.At(x, y));
        // Length of the run of equal indices from at, at least 1 and cut at 255 to fit the count
        // byte; a longer run continues as a further pair.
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
            // The stretch ends where a run of two begins. The pixel at x is known to have no equal
            // neighbour after it, so end moves on by at least one and the loop makes progress.
            std::size_t end = x;
            while (end < row.size() && end - x < 255 && runAt(end) < 2)
                ++end;
            // After a zero byte, 0, 1 and 2 are escape codes, so one or two pixels cannot be a
            // literal stretch and go out as runs of one. Indices 5 5 5 7 8 9 9 become 3 5, 1 7, 1
            // 8, 2 9.
            if (end - x < 3) {
                for (; x < end; ++x) {
                    d.U8(1);
                    d.U8(row[x]);
                }
                continue;
            }
            d.U8(0);
            d.U8(static_cast<std::uint32_t>(end - x));
            d.Bytes(std::span(row).subspan(x, end - x));
            // The count leaves the padding byte out: 7 8 6 is written as 0 3 7 8 6 0.
            if ((end - x) % 2 != 0)
                d.U8(0);
            x = end;
        }
        d.U8(0);
        d.U8(y == 0 ? 1 : 0);  // end of line, or of the bitmap
    }

    constexpr std::uint32_t fileHeaderSize = 14;
    const auto paletteBytes = static_cast<std::uint32_t>(palette.size() * 4);
    // The palette stands between the headers and the data, four bytes a colour, so the pixel
    // offset depends on its size.
    const std::uint32_t offset = fileHeaderSize + InfoHeaderSize + paletteBytes;
    std::vector<std::uint8_t> bmp;
    TByteWriter out(bmp);
    out.Text("BM");
    out.U32LE(offset + static_cast<std::uint32_t>(data.size()));
    out.U32LE(0);
    out.U32LE(offset);
    out.U32LE(InfoHeaderSize);
    out.U32LE(static_cast<std::uint32_t>(image.Width));
    out.U32LE(static_cast<std::uint32_t>(image.Height));
    out.U16LE(1);
    out.U16LE(8);
    out.U32LE(1);  // BI_RLE8
    out.U32LE(static_cast<std::uint32_t>(data.size()));
    out.U32LE(PixelsPerMetre72Dpi);
    out.U32LE(PixelsPerMetre72Dpi);
    // The real count is needed here, as 0 would tell a reader to expect all 256 entries.
    out.U32LE(static_cast<std::uint32_t>(palette.size()));
    out.U32LE(0);
    for (std::uint32_t colour : palette) {
        out.U8(colour);
        out.U8(colour >> 8);
        out.U8(colour >> 16);
        out.U8(0);
    }
    out.Bytes(data);
    return bmp;
}

std::vector<std::uint8_t> EncodePng(const TArtImage& image)
{
    return EncodePngPixels(image.Width, image.Height, image.Pixels);
}

// Each image gets a 16-byte entry in the directory, and the bodies follow in the same order. Width
// and height must be at most 256 to fit the entry's bytes.
std::vector<std::uint8_t> EncodeIco(std::span<const TArtImage> images)
{
    constexpr std::uint32_t directorySize = 6, entrySize = 16;
    constexpr int largest = 256;  // written as 0 in the entry's byte
    std::vector<std::vector<std::uint8_t>> bodies;
    // Only the 256 pixel image is stored as PNG, which keeps the largest one small; the others are
    // plain bitmaps with a mask.
    for (const TArtImage& image : images)
        bodies.push_back(image.Width == largest ? EncodePng(image) : EncodeIconBitmap(image));

    std::vector<std::uint8_t> ico;
    TByteWriter out(ico);
    out.U16LE(0);  // reserved
    out.U16LE(1);  // an icon, not a cursor
    out.U16LE(static_cast<std::uint32_t>(images.size()));
    // Offsets count from the start of the file: with three images the first body is at 6 + 3 * 16
    // = 54, and each later one follows the body before it.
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

// The text defines the function that board_picture.h declares, so the name and signature written
// at the end must match that header.
std::string EmbedAsSource(std::span<const std::uint8_t> bytes)
{
    std::string text =
        "// Written by lorvane-art at build time.\n"
        "#include \"board_picture.h\"\n\n"
        "namespace {\n\n"
        "const std::uint8_t BoardPictureBmp[] = {\n";
    text.reserve(text.size() + bytes.size() * 4 + 128);
    constexpr std::size_t perLine = 32;
    // Room for the longest entry, "255," and its terminating zero.
    std::array<char, 8> number{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(number.data(), number.size(), "%u,", static_cast<unsigned>(bytes[i]));
        text += number.data();
        // Breaks the line after every 32nd number and after the last, so the closing brace starts
        // a line of its own.
        if (i % perLine == perLine - 1 || i + 1 == bytes.size())
            text += '\n';
    }
    text +=
        "};\n\n"
        "}  // namespace\n\n"
        "std::span<const std::uint8_t> StoredBoardPicture() { return BoardPictureBmp; }\n";
    return text;
}
