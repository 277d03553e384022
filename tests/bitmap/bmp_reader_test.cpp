// SPDX-License-Identifier: MIT
#include "platform/bmp/bmp_reader.h"
#include "platform/files/errors.h"
#include "platform/files/whole_file.h"
#include "../support/test_folder.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using TBytes = std::vector<std::uint8_t>;
using TPixels = std::vector<std::uint32_t>;

// Both texts are compared whole with the message of EPlatformError. StreamRead is expected where
// the file's data runs out, and Invalid where a field that could be read holds a value that is
// refused. When both apply, length comes first: 13 bytes of 'x' give StreamRead, not a complaint
// about the missing BM.
const std::string StreamRead = "Stream read error";
const std::string Invalid = "Bitmap image is not valid";

// Pixels are 0xAARRGGBB with the alpha byte full. Odd has three different colour bytes, so a
// decoder that mixes up channels or byte order cannot give it by chance.
constexpr std::uint32_t Red = 0xFFFF0000, Green = 0xFF00FF00, Blue = 0xFF0000FF;
constexpr std::uint32_t White = 0xFFFFFFFF, Black = 0xFF000000, Odd = 0xFF123456;
// Palette colours, written as 0xRRGGBB and read back opaque.
constexpr std::uint32_t P0 = 0x111111, P1 = 0xFF0000, P2 = 0x00FF00, P3 = 0x0000FF;
// Decoded colours carry alpha 0xFF, so P1 = 0xFF0000 is expected back as 0xFFFF0000.
constexpr std::uint32_t Opaque(std::uint32_t rgb) { return 0xFF000000 | rgb; }

// Writes the low 16 bits of v, low byte first, as BMP fields are stored; higher bits are dropped.
// Both bytes must already exist in out, as nothing here grows it.
void Put16(TBytes& out, std::size_t at, std::uint32_t v)
{
    out[at] = std::uint8_t(v);
    out[at + 1] = std::uint8_t(v >> 8);
}

// Two 16-bit halves, low half first. A height of -2 comes in as 0xFFFFFFFE and is stored as FE FF
// FF FF.
void Put32(TBytes& out, std::size_t at, std::uint32_t v)
{
    Put16(out, at, v & 0xFFFF);
    Put16(out, at + 2, v >> 16);
}

// A bitmap file put together field by field, any of which may be set wrong.
struct TBmpFile {
    // 12 selects the OS/2 layout, with 16-bit width and height and no compression or colour count.
    // Other values, real or not, get the 40-byte layout.
    std::uint32_t HeaderSize = 40;
    std::int32_t Width = 2;
    std::int32_t Height = 2;
    std::uint16_t Planes = 1;
    std::uint16_t Bits = 24;
    std::uint32_t Compression = 0;
    std::uint32_t ColoursUsed = 0;
    // A header that holds them must have room from byte 54 on: 52 bytes for three masks, 56 for
    // four.
    std::vector<std::uint32_t> Masks;             // in a header of 52 bytes or more, else after it
    std::vector<std::uint32_t> Palette;           // 0xRRGGBB; 3 bytes each after a 12-byte header, else 4
    // A row of two 24-bit pixels is 6 bytes, filled up with two zeros to a multiple of 4. Colours
    // are stored blue, green, red, so 0, 0, 255 is red.
    TBytes Pixels = {0, 0, 255, 0, 255, 0, 0, 0,  // bottom row: red, green
        255, 0, 0, 255, 255, 255, 0, 0};          // top row: blue, white
    std::optional<std::uint32_t> PixelOffset;     // right after the palette unless set

    TBytes Bytes() const
    {
        const bool core = HeaderSize == 12;
        // A header size of 0 or 16 still gets 40 bytes, so the writes below stay inside the
        // vector. The sum is 32 bits wide and 0xFFFFFFFF would wrap it to 13, so the case with
        // that size pokes it into a finished file.
        TBytes out(14 + std::max<std::uint32_t>(HeaderSize, core ? 12 : 40));  // room for the fields
        out[0] = 'B';
        out[1] = 'M';
        Put32(out, 14, HeaderSize);
        if (core) {
            // The cast and Put16 keep the low 16 bits, so an OS/2 file can hold 16385 but has no
            // way to carry a full 32-bit size.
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
        // After a 40-byte header the file grows by 4 bytes for each mask, putting three of them at
        // 54, 58 and 62. In a longer header the same positions already exist and are filled in
        // place.
        for (std::size_t i = 0; i < Masks.size(); ++i) {
            if (HeaderSize == 40)
                out.resize(out.size() + 4);
            Put32(out, HeaderSize == 40 ? out.size() - 4 : 54 + 4 * i, Masks[i]);
        }
        // Palette entries are stored blue, green, red. The fourth byte, zero, is left out after an
        // OS/2 header, so three colours take 9 bytes there and 12 elsewhere.
        for (const std::uint32_t colour : Palette) {
            out.push_back(std::uint8_t(colour));
            out.push_back(std::uint8_t(colour >> 8));
            out.push_back(std::uint8_t(colour >> 16));
            if (!core)
                out.push_back(0);
        }
        // This must come after the masks and the palette and before the pixels, because the
        // current size is then the place where the pixels start: 54 in the default file, 66 with
        // three masks behind a 40-byte header.
        Put32(out, 10, PixelOffset.value_or(std::uint32_t(out.size())));
        out.insert(out.end(), Pixels.begin(), Pixels.end());
        // The total size is known once the pixels are in. Cut and Append do not update it, so
        // their files carry the size of the file they were made from.
        Put32(out, 2, std::uint32_t(out.size()));
        return out;
    }
};

// The 2 x 2 default file with one thing changed.
TBytes With(const std::function<void(TBmpFile&)>& change)
{
    // The change is made before the bytes are laid out, so offsets and sizes follow from it. A
    // file that contradicts itself needs PixelOffset set, or a Poke afterwards.
    TBmpFile file;
    change(file);
    return file.Bytes();
}

// Takes its own copy, so one valid file can serve many cases. A size above the current one would
// add zeros instead of cutting.
TBytes Cut(TBytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

// Changes a finished file, so nothing else in it is adjusted. The position must be inside the
// file.
TBytes Poke(TBytes bytes, std::size_t at, std::uint8_t value)
{
    bytes[at] = value;
    return bytes;
}

// As Poke, for a four-byte field; at + 3 must be inside the file.
TBytes Poke32(TBytes bytes, std::size_t at, std::uint32_t value)
{
    Put32(bytes, at, value);
    return bytes;
}

// The size field at byte 2 keeps its old value: the default file with 10 bytes added is 80 bytes
// long and still says 70.
TBytes Append(TBytes bytes, const TBytes& tail)
{
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

// Holds either an error or a picture. A failure has zero sizes and no pixels, so comparing the
// four fields also shows a picture where an error was due, and the reverse.
struct TOutcome {
    std::string Error;  // empty for a picture
    int Width = 0;
    int Height = 0;
    TPixels Pixels;  // top row first
};

TOutcome Fails(const std::string& error) { return {error, 0, 0, {}}; }
TOutcome Gives(int width, int height, TPixels pixels) { return {"", width, height, std::move(pixels)}; }

// Name goes into the trace of a failed check, which is how a row of the table is found again.
struct TCase {
    std::string Name;
    TBytes File;
    TOutcome Expected;
};

// Turns the exception into a value, so that good and bad files go through the same comparison. An
// exception of another type is not caught here and fails the test. For an empty file the pointer
// is not null and the size is 0.
TOutcome Decode(const TBytes& file)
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

// Copies the bytes out of the view, so that what was read from a file can be given to Decode.
TBytes Bytes(const TFileBytes& file) { return {file.View().begin(), file.View().end()}; }

// EXPECT and not ASSERT, so one failure reports the differences in error, size and pixels
// together, and the caller goes on with its next case.
void ExpectOutcome(const TOutcome& actual, const TOutcome& expected)
{
    EXPECT_EQ(actual.Error, expected.Error);
    EXPECT_EQ(actual.Width, expected.Width);
    EXPECT_EQ(actual.Height, expected.Height);
    EXPECT_EQ(actual.Pixels, expected.Pixels);
}

// Top row first, while the file stores the bottom row first: the red and green that open
// TBmpFile's pixels come last here.
const TPixels DefaultPicture = {Blue, White, Red, Green};
const std::vector<std::uint32_t> FourColours = {P0, P1, P2, P3};

// clang-format off
std::vector<TCase> Cases()
{
    // 70 bytes: 14 of file header, 40 of info header, then the bottom row at 54 and the top row at
    // 62. The cuts and pokes below count on these positions.
    const TBytes valid = TBmpFile{}.Bytes();
    std::vector<TCase> cases = {
        // Too short for the file header: no look at its contents.
        {"empty file", {}, Fails(StreamRead)},
        {"one byte", {'B'}, Fails(StreamRead)},
        {"13 bytes starting BM", Cut(valid, 13), Fails(StreamRead)},
        {"13 bytes of something else", TBytes(13, 'x'), Fails(StreamRead)},

        {"BA", Poke(valid, 1, 'A'), Fails(Invalid)},
        {"lower-case bm", Poke(Poke(valid, 0, 'b'), 1, 'm'), Fails(Invalid)},
        {"14 bytes, no header size", Cut(valid, 14), Fails(StreamRead)},
        {"info header cut short", Cut(valid, 14 + 39), Fails(StreamRead)},
        {"OS/2 header cut short", Cut(With([](auto& f) { f.HeaderSize = 12; }), 14 + 11), Fails(StreamRead)},
        {"header size 0", With([](auto& f) { f.HeaderSize = 0; }), Fails(Invalid)},
        {"header size 16", With([](auto& f) { f.HeaderSize = 16; }), Fails(Invalid)},
        {"header size 64", With([](auto& f) { f.HeaderSize = 64; }), Fails(Invalid)},
        {"header size 0xFFFFFFFF", Poke32(valid, 14, 0xFFFFFFFF), Fails(Invalid)},
        {"no colour plane", With([](auto& f) { f.Planes = 0; }), Fails(Invalid)},
        {"two colour planes", With([](auto& f) { f.Planes = 2; }), Fails(Invalid)},
        {"OS/2, two colour planes", With([](auto& f) { f.HeaderSize = 12; f.Planes = 2; }), Fails(Invalid)},

        // Sizes.
        {"width 0", With([](auto& f) { f.Width = 0; }), Fails(Invalid)},
        {"width -1", With([](auto& f) { f.Width = -1; }), Fails(Invalid)},
        {"width 16385", With([](auto& f) { f.Width = 16385; }), Fails(Invalid)},
        {"width INT_MIN", With([](auto& f) { f.Width = INT_MIN; }), Fails(Invalid)},
        {"height 0", With([](auto& f) { f.Height = 0; }), Fails(Invalid)},
        {"height 16385", With([](auto& f) { f.Height = 16385; }), Fails(Invalid)},
        {"height -16385", With([](auto& f) { f.Height = -16385; }), Fails(Invalid)},
        {"height INT_MIN", With([](auto& f) { f.Height = INT_MIN; }), Fails(Invalid)},
        {"OS/2 width 0", With([](auto& f) { f.HeaderSize = 12; f.Width = 0; }), Fails(Invalid)},
        {"OS/2 height 16385", With([](auto& f) { f.HeaderSize = 12; f.Height = 16385; }), Fails(Invalid)},

        // Pixel formats that do not exist or that we do not read.
        {"0 bits", With([](auto& f) { f.Bits = 0; }), Fails(Invalid)},
        {"3 bits", With([](auto& f) { f.Bits = 3; }), Fails(Invalid)},
        {"64 bits", With([](auto& f) { f.Bits = 64; }), Fails(Invalid)},
        {"OS/2, 16 bits", With([](auto& f) { f.HeaderSize = 12; f.Bits = 16; }), Fails(Invalid)},
        {"OS/2, 2 bits", With([](auto& f) { f.HeaderSize = 12; f.Bits = 2; }), Fails(Invalid)},
        {"RLE8 with 4 bits", With([](auto& f) { f.Bits = 4; f.Compression = 1; }), Fails(Invalid)},
        {"RLE4 with 8 bits", With([](auto& f) { f.Bits = 8; f.Compression = 2; }), Fails(Invalid)},
        {"bit fields with 24 bits", With([](auto& f) { f.Compression = 3; f.Masks = {0xFF0000, 0xFF00, 0xFF}; }),
         Fails(Invalid)},
        {"bit fields with 8 bits", With([](auto& f) { f.Bits = 8; f.Compression = 3; f.Masks = {0xE0, 0x1C, 3}; }),
         Fails(Invalid)},
        {"JPEG inside", With([](auto& f) { f.Compression = 4; }), Fails(Invalid)},
        {"PNG inside", With([](auto& f) { f.Compression = 5; }), Fails(Invalid)},
        {"compression 0xFFFFFFFF", With([](auto& f) { f.Compression = 0xFFFFFFFF; }), Fails(Invalid)},
        {"RLE8 from the top", With([](auto& f) { f.Bits = 8; f.Compression = 1; f.Height = -2; f.Pixels = {0, 1}; }),
         Fails(Invalid)},

        // Where the pixels are.
        {"pixel offset 0", With([](auto& f) { f.PixelOffset = 0; }), Fails(Invalid)},
        {"pixel offset inside the header", With([](auto& f) { f.PixelOffset = 53; }), Fails(Invalid)},
        {"pixel offset over the masks",
         With([](auto& f) { f.Bits = 16; f.Compression = 3; f.Masks = {0xF800, 0x7E0, 0x1F}; f.PixelOffset = 54; }),
         Fails(Invalid)},
        {"pixel offset past the end", With([](auto& f) { f.PixelOffset = 200; }), Fails(StreamRead)},
        {"pixel offset 0xFFFFFFFF", With([](auto& f) { f.PixelOffset = 0xFFFFFFFF; }), Fails(StreamRead)},
        {"no pixel data", With([](auto& f) { f.Pixels.clear(); }), Fails(StreamRead)},
        {"last pixel byte missing", Cut(valid, valid.size() - 3), Fails(StreamRead)},
        {"a whole row missing", Cut(valid, valid.size() - 8), Fails(StreamRead)},
        {"palette would run past the end",
         With([](auto& f) { f.Bits = 8; f.Palette = {P1}; f.PixelOffset = 2000; }), Fails(StreamRead)},
        {"masks after the header cut off",
         Cut(With([](auto& f) { f.Bits = 16; f.Compression = 3; f.Masks = {0xF800, 0x7E0, 0x1F}; }), 14 + 40 + 11),
         Fails(StreamRead)},
        {"a mask of nothing",
         With([](auto& f) { f.Bits = 32; f.Compression = 3; f.Masks = {0xFF0000, 0, 0xFF}; f.Pixels.resize(16); }),
         Fails(Invalid)},
        {"a mask with a gap",
         With([](auto& f) { f.Bits = 16; f.Compression = 3; f.Masks = {0xF00F, 0x0F0, 0x300}; }), Fails(Invalid)},
        {"a mask outside a 16-bit pixel",
         With([](auto& f) { f.Bits = 16; f.Compression = 3; f.Masks = {0x1F0000, 0x7E0, 0x1F}; }), Fails(Invalid)},

        // Decoded pictures.
        {"24 bits from the bottom", valid, Gives(2, 2, DefaultPicture)},
        {"24 bits from the top", With([](auto& f) { f.Height = -2; }), Gives(2, 2, {Red, Green, Blue, White})},
        {"24 bits, last row's padding missing", Cut(valid, valid.size() - 2), Gives(2, 2, DefaultPicture)},
        {"bytes after the pixels", Append(valid, TBytes(10, 0xAB)), Gives(2, 2, DefaultPicture)},
        {"24 bits, rows of 9 with the last row's padding missing", With([](auto& f) {
             // 9 pixels take 27 bytes and are padded to 28. The file holds 28 + 27 = 55 bytes, so
             // the padding of the last row is absent. Each colour byte equals its own position,
             // which shows exactly where a pixel was read from.
             f.Width = 9;
             f.Pixels.clear();
             for (int i = 0; i < 28 + 27; ++i)
                 f.Pixels.push_back(std::uint8_t(i % 28 == 27 ? 0 : i));
         }),
         [] {
             // Row 1 of the file is the top one, so it is listed first. Its first pixel starts at
             // b = 28, with bytes 0x1C, 0x1D and 0x1E, and is expected as 0xFF1E1D1C.
             TPixels pixels;
             for (int row : {1, 0})
                 for (int x = 0; x < 9; ++x) {
                     const auto b = std::uint32_t(28 * row + 3 * x);
                     pixels.push_back(0xFF000000 | (b + 2) << 16 | (b + 1) << 8 | b);
                 }
             return Gives(9, 2, pixels);
         }()},
        {"24 bits, one pixel wide", With([](auto& f) { f.Width = 1; f.Height = 1; f.Pixels = {0x56, 0x34, 0x12, 0}; }),
         Gives(1, 1, {Odd})},
        {"1 bit, row longer than a byte", With([](auto& f) {
             // The highest bit is the leftmost pixel. 0xB0 is 1011 0000 and gives the first eight;
             // the ninth is the top bit of 0x80. Two zeros pad the row to 4 bytes.
             f.Bits = 1;
             f.Width = 9;
             f.Height = 1;
             f.Palette = {0x102030, 0xA0B0C0};
             f.Pixels = {0xB0, 0x80, 0, 0};
         }),
         Gives(9, 1, {0xFFA0B0C0, 0xFF102030, 0xFFA0B0C0, 0xFFA0B0C0, 0xFF102030, 0xFF102030, 0xFF102030,
                      0xFF102030, 0xFFA0B0C0})},
        {"2 bits", With([](auto& f) {
             // 0x1B is 00 01 10 11, the four indexes in order, and the fifth pixel is the top two
             // bits of 0x40, index 1.
             f.Bits = 2;
             f.Width = 5;
             f.Height = 1;
             f.Palette = FourColours;
             f.Pixels = {0x1B, 0x40, 0, 0};
         }),
         Gives(5, 1, {Opaque(P0), Opaque(P1), Opaque(P2), Opaque(P3), Opaque(P1)})},
        {"4 bits, index past a short palette is black", With([](auto& f) {
             // 0x12 gives indexes 1 and 2, high half first, and 0xF0 gives 15, which is beyond the
             // three colours.
             f.Bits = 4;
             f.Width = 3;
             f.Height = 1;
             f.ColoursUsed = 3;
             f.Palette = {P0, P1, P2};
             f.Pixels = {0x12, 0xF0, 0, 0};
         }),
         Gives(3, 1, {Opaque(P1), Opaque(P2), Black})},
        {"8 bits, colours used 0 means 256", With([](auto& f) {
             // Index 0xFE lies near the end of the palette, so its grey comes out right only if
             // far more than the first few entries were read.
             f.Bits = 8;
             f.Height = 1;
             for (std::uint32_t i = 0; i < 256; ++i)
                 f.Palette.push_back(i * 0x010101);
             f.Pixels = {0x00, 0xFE, 0, 0};
         }),
         Gives(2, 1, {Black, 0xFFFEFEFE})},
        {"8 bits, palette ends where the pixels start", With([](auto& f) {
             // ColoursUsed stays 0, which would mean 256 entries, but the pixels start at 62,
             // after two. Index 5 must give black and not a colour made from pixel bytes.
             f.Bits = 8;
             f.Height = 1;
             f.Palette = {P0, P1};
             f.Pixels = {1, 5, 0, 0};
         }),
         Gives(2, 1, {Opaque(P1), Black})},
        {"1 bit, colours used beyond what the bits can index", With([](auto& f) {
             // 1000 entries would take 4000 bytes in a file of 66. One bit can index two, and
             // those two are there, so the picture is good. 0x40 is 01 in its top bits: index 0,
             // then 1.
             f.Bits = 1;
             f.Height = 1;
             f.ColoursUsed = 1000;
             f.Palette = {P1, P2};
             f.Pixels = {0x40, 0, 0, 0};
         }),
         Gives(2, 1, {Opaque(P1), Opaque(P2)})},
        {"16 bits, 5-5-5 unless told", With([](auto& f) {
             // The pixels are 0x7C00, 0x03E0, 0x001F and 0xC210. In the last, each colour is 16
             // out of 31, and 16 * 255 / 31 is 131.6, rounded to 132 = 0x84.
             f.Bits = 16;
             f.Width = 4;
             f.Height = 1;
             f.Pixels = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x10, 0xC2};  // the top bit is not a colour
         }),
         Gives(4, 1, {Red, Green, Blue, 0xFF848484})},
        {"16 bits, 5-6-5 masks after a 40-byte header", With([](auto& f) {
             // Green has six bits here: 0x07E0 is 63 of 63, full green, and 0x0400 is 32 of 63,
             // 129.5 rounded to 130 = 0x82.
             f.Bits = 16;
             f.Height = 1;
             f.Compression = 3;
             f.Masks = {0xF800, 0x07E0, 0x001F};
             f.Pixels = {0xE0, 0x07, 0x00, 0x04};
         }),
         Gives(2, 1, {Green, 0xFF008200})},
        {"16 bits, 4-4-4 masks in a 56-byte header", With([](auto& f) {
             // The pixel is 0x0F84: red 15, green 8, blue 4, each times 17, giving FF, 88 and 44.
             // The alpha bits under 0xF000 are zero, yet the result is opaque.
             f.HeaderSize = 56;
             f.Bits = 16;
             f.Width = 1;
             f.Height = 1;
             f.Compression = 3;
             f.Masks = {0x0F00, 0x00F0, 0x000F, 0xF000};
             f.Pixels = {0x84, 0x0F, 0, 0};
         }),
         Gives(1, 1, {0xFFFF8844})},
        {"32 bits, alpha dropped", With([](auto& f) {
             f.Bits = 32;
             f.Width = 1;
             f.Height = 1;
             f.Pixels = {0x56, 0x34, 0x12, 0x00};
         }),
         Gives(1, 1, {Odd})},
        {"32 bits, red and blue swapped in a 108-byte header", With([](auto& f) {
             // Red is the lowest byte, so 12 34 56 reads as red, green, blue. The 0x78 is under no
             // mask and must not show.
             f.HeaderSize = 108;
             f.Bits = 32;
             f.Width = 1;
             f.Height = 1;
             f.Compression = 3;
             f.Masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
             f.Pixels = {0x12, 0x34, 0x56, 0x78};
         }),
         Gives(1, 1, {Odd})},
        {"32 bits, 10-bit masks in a 124-byte header", With([](auto& f) {
             // The pixel is 0x3FF80004: red 1023, green 512, blue 4. Scaled from 1023 to 255 they
             // are 255, 127.6 and 0.997, so 0xFF, 0x80 and 0x01; rounding down would give 0x7F and
             // 0x00.
             f.HeaderSize = 124;
             f.Bits = 32;
             f.Width = 1;
             f.Height = 1;
             f.Compression = 3;
             f.Masks = {0x3FF00000, 0x000FFC00, 0x000003FF};
             f.Pixels = {0x04, 0x00, 0xF8, 0x3F};
         }),
         Gives(1, 1, {0xFFFF8001})},
        {"32 bits, masks in a 52-byte header", With([](auto& f) {
             // The pixel is 0x12345600 and the masks skip its lowest byte, so a decoder that
             // ignored them would give another colour.
             f.HeaderSize = 52;
             f.Bits = 32;
             f.Width = 1;
             f.Height = 1;
             f.Compression = 3;
             f.Masks = {0xFF000000, 0x00FF0000, 0x0000FF00};
             f.Pixels = {0x00, 0x56, 0x34, 0x12};
         }),
         Gives(1, 1, {Odd})},
        {"32 bits, masks of a 124-byte header unused without bit fields", With([](auto& f) {
             // Compression is 0, so the mask fields have no say. Taken as masks, the two zeros
             // would make the file invalid.
             f.HeaderSize = 124;
             f.Bits = 32;
             f.Width = 1;
             f.Height = 1;
             f.Masks = {0x000000FF, 0, 0};
             f.Pixels = {0x56, 0x34, 0x12, 0x00};
         }),
         Gives(1, 1, {Odd})},
        {"32 bits, alpha bit fields after a 40-byte header", With([](auto& f) {
             // Four masks follow the header, so the pixels start at 70. The pixel 0x56341200 has
             // red in its second byte, green in the third and blue in the top one; the zero under
             // the alpha mask is dropped.
             f.Bits = 32;
             f.Width = 1;
             f.Height = 1;
             f.Compression = 6;
             f.Masks = {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF};
             f.Pixels = {0x00, 0x12, 0x34, 0x56};
         }),
         Gives(1, 1, {Odd})},
        {"OS/2 header, 24 bits", With([](auto& f) { f.HeaderSize = 12; }), Gives(2, 2, DefaultPicture)},
        {"OS/2 header, 8 bits with a 3-byte palette", With([](auto& f) {
             // Index 2 shows the 3-byte step: its entry is 6 bytes into the palette, where a step
             // of 4 would look 8 bytes in.
             f.HeaderSize = 12;
             f.Bits = 8;
             f.Height = 1;
             f.Palette = {P0, P1, P2};
             f.Pixels = {2, 0, 0, 0};
         }),
         Gives(2, 1, {Opaque(P2), Opaque(P0)})},
        {"OS/2 header, 1 bit", With([](auto& f) {
             f.HeaderSize = 12;
             f.Bits = 1;
             f.Height = 1;
             f.Palette = {P0, P3};
             f.Pixels = {0x80, 0, 0, 0};
         }),
         Gives(2, 1, {Opaque(P3), Opaque(P0)})},
        {"16384 wide", With([](auto& f) {
             // The greatest width that is taken, one below the 16385 refused above. 16384 bits are
             // 2048 bytes, a multiple of 4, so there is no padding and the last bit is the last
             // pixel.
             f.Bits = 1;
             f.Width = 16384;
             f.Height = 1;
             f.Palette = {P0, P1};
             f.Pixels.assign(2048, 0);
             f.Pixels.back() = 1;
         }),
         [] {
             TPixels pixels(16384, Opaque(P0));
             pixels.back() = Opaque(P1);
             return Gives(16384, 1, pixels);
         }()},
        {"16384 high, from the top", With([](auto& f) {
             // The negative height puts the top row first, so the bit set in the first byte is the
             // top pixel. Each row is one bit padded to 4 bytes.
             f.Bits = 1;
             f.Width = 1;
             f.Height = -16384;
             f.Palette = {P0, P1};
             f.Pixels.assign(4 * 16384, 0);
             f.Pixels[0] = 0x80;
         }),
         [] {
             TPixels pixels(16384, Opaque(P0));
             pixels.front() = Opaque(P1);
             return Gives(1, 16384, pixels);
         }()},
    };

    // RLE, palette P0 to P3; rows run from the bottom.
    const auto rle = [](int bits, int width, int height, TBytes stream) {
        // The lambda moves from stream, which works because With calls it once, before rle
        // returns. ColoursUsed stays 0, so the four colours end where the data starts. Pixels the
        // data leaves out are expected in colour 0.
        return With([&](TBmpFile& f) {
            f.Bits = std::uint16_t(bits);
            f.Compression = bits == 8 ? 1 : 2;
            f.Width = width;
            f.Height = height;
            f.Palette = FourColours;
            f.Pixels = std::move(stream);
        });
    };
    const std::uint32_t o0 = Opaque(P0), o1 = Opaque(P1), o2 = Opaque(P2), o3 = Opaque(P3);
    // A pair is a count and an index. After a 0 comes 0 for end of line, 1 for end of bitmap, 2
    // for a delta right and up, or a literal's length, padded to an even number of bytes. In the
    // first case the second row is literal 2 3 1, a padding byte and one 2, so o2, o3, o1, o2. A
    // picture also needs a byte of data per 1024 pixels: 640 x 480 is 307200 pixels, so 300 bytes
    // pass and 299 do not.
    const std::vector<TCase> rleCases = {
        {"RLE8 runs, literal, delta, end of line",
         rle(8, 4, 3,
             {3, 1, 0, 0,                    // bottom row: 1 1 1, then the line ends
              0, 3, 2, 3, 1, 0, 1, 2, 0, 0,  // literal 2 3 1 and its padding, one 2
              0, 2, 1, 0, 2, 3, 0, 1}),      // delta one right, 3 3, end of bitmap
         Gives(4, 3, {o0, o3, o3, o0, o2, o3, o1, o2, o1, o1, o1, o0})},
        {"RLE8 delta up a row", rle(8, 2, 3, {0, 2, 1, 2, 1, 3, 0, 1}), Gives(2, 3, {o0, o3, o0, o0, o0, o0})},
        {"RLE8 runs past the row end and rows past the top are dropped",
         rle(8, 2, 1, {5, 1, 0, 0, 2, 2, 0, 3, 3, 3, 3, 0, 0, 2, 9, 9, 1, 2, 0, 1}), Gives(2, 1, {o1, o1})},
        {"RLE8 literal past the row end is dropped", rle(8, 2, 1, {0, 3, 2, 3, 1, 0, 0, 1}), Gives(2, 1, {o2, o3})},
        {"RLE8 delta past the row end drops the rest of the row",
         rle(8, 2, 2, {0, 2, 5, 0, 2, 1, 0, 0, 2, 3, 0, 1}), Gives(2, 2, {o3, o3, o0, o0})},
        {"RLE4 runs take turns, literal padded", rle(4, 5, 2,
             {5, 0x12, 0, 0,                        // bottom row: 1 2 1 2 1
              0, 5, 0x31, 0x23, 0x10, 0, 0, 1}),    // literal 3 1 2 3 1, padding, end of bitmap
         Gives(5, 2, {o3, o1, o2, o3, o1, o1, o2, o1, o2, o1})},
        {"RLE4 index past the palette is black", rle(4, 2, 1, {2, 0x3F, 0, 1}), Gives(2, 1, {o3, Black})},
        {"RLE of a small picture may be empty", rle(8, 3, 3, {0, 1}), Gives(3, 3, TPixels(9, o0))},
        {"RLE with a byte for every 1024 pixels",
         rle(8, 640, 480, Append({0, 1}, TBytes(298, 0))), Gives(640, 480, TPixels(640 * 480, o0))},

        {"RLE with too few bytes for its size", rle(8, 640, 480, Append({0, 1}, TBytes(297, 0))),
         Fails(StreamRead)},
        {"RLE claiming 16384 x 16384 in two bytes", rle(8, 16384, 16384, {0, 1}), Fails(StreamRead)},
        {"RLE with no data", rle(8, 2, 2, {}), Fails(StreamRead)},
        {"RLE without end of bitmap", rle(8, 2, 1, {2, 1, 0, 0}), Fails(StreamRead)},
        {"RLE run without its index", rle(8, 2, 1, {2}), Fails(StreamRead)},
        {"RLE escape without its code", rle(8, 2, 1, {2, 1, 0}), Fails(StreamRead)},
        {"RLE delta cut short", rle(8, 2, 1, {0, 2, 1}), Fails(StreamRead)},
        {"RLE8 literal past the data", rle(8, 8, 1, {0, 5, 1, 2}), Fails(StreamRead)},
        {"RLE8 literal without its padding", rle(8, 8, 1, {0, 3, 1, 2, 3}), Fails(StreamRead)},
        {"RLE4 literal past the data", rle(4, 8, 1, {0, 7, 0x12, 0x12, 0x12}), Fails(StreamRead)},
    };
    cases.insert(cases.end(), rleCases.begin(), rleCases.end());
    return cases;
}
// clang-format on

TEST(DecodeBitmap, Table)
{
    // A failed row does not stop the loop, so one run shows which rows are wrong.
    for (const TCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        ExpectOutcome(Decode(c.File), c.Expected);
    }
}

// Every shorter piece of a good file is too short for it.
TEST(DecodeBitmap, EveryTruncationIsAStreamReadError)
{
    // The four differ in what a cut can fall into: plain pixels, masks inside a long header, masks
    // behind a short one, and a palette followed by RLE data.
    const TBytes files[] = {
        TBmpFile{}.Bytes(),
        With([](auto& f) {
            // Three 16-bit pixels are 6 bytes, padded to 8, so the 16 default pixel bytes are just
            // the two rows needed.
            f.HeaderSize = 124;
            f.Width = 3;
            f.Bits = 16;
            f.Compression = 3;
            f.Masks = {0xF800, 0x07E0, 0x1F};
        }),
        With([](auto& f) {
            f.Width = 3;
            f.Bits = 16;
            f.Compression = 3;
            f.Masks = {0xF800, 0x07E0, 0x1F};
        }),
        With([](auto& f) {
            f.Bits = 8;
            f.Compression = 1;
            f.Palette = {P0, P1};
            f.Pixels = {2, 1, 0, 0, 0, 2, 1, 0, 0, 1};  // a run, end of line, a delta, end of bitmap
        }),
    };
    for (const TBytes& file : files) {
        // The whole file has to decode first; otherwise an error from a shorter piece would prove
        // nothing about the cut. ASSERT ends the test here.
        ASSERT_EQ(Decode(file).Error, "");
        // The last row's padding may be missing, so stop before it.
        for (std::size_t size = 0; size + 2 < file.size(); ++size) {
            SCOPED_TRACE(size);
            // For the default file of 70 bytes the sizes run from 0 to 67, and 67 lacks the last
            // colour byte. A cut must give this error and not Invalid, wherever it falls.
            EXPECT_EQ(Decode(Cut(file, size)).Error, StreamRead);
        }
    }
}

// ReadBitmapFile works in a fresh directory that it takes for the current one,
// so that names are relative as the program passes them.
class ReadBitmapFileTest : public ::testing::Test {
protected:
    // Runs before each test body, so the relative names used there already point into the new
    // directory.
    void SetUp() override { folder_.WorkIn(); }

    // Binary mode keeps Windows from turning a 0x0A byte into two. The stream is a temporary and
    // closes at the end of the statement, so the bytes are in the file before the next line opens
    // it. An existing file is replaced.
    static void Write(const std::string& name, const TBytes& bytes)
    {
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The counterpart of Decode for a name. Being static, it can be called from the thread in the
    // pipe test without the fixture object.
    static TOutcome Read(const std::string& name)
    {
        try {
            TBitmapPixels picture = ReadBitmapFile(name);
            return Gives(picture.Width, picture.Height, std::move(picture.Pixels));
        } catch (const EPlatformError& error) {
            return Fails(error.Message());
        }
    }

    // A member, so it lives as long as the fixture, and gtest makes a new fixture for each test.
    // Files from one test are not seen by the next.
    TTestFolder folder_{"lorvane-bmp-"};
};

TEST_F(ReadBitmapFileTest, Outcomes)
{
    Write("board.bmp", TBmpFile{}.Bytes());
    Write("empty.bmp", {});
    // One byte less than the file header, so the file opens and then fails while it is read.
    Write("short.bmp", Cut(TBmpFile{}.Bytes(), 13));
    // Serves two purposes: a name that is a directory, and a real step in
    // "./pictures/../kucica.bmp", where just the last part is missing.
    std::filesystem::create_directory("pictures");

    // The expected messages repeat the name exactly as passed, with its dots and slashes, not a
    // tidied or absolute path.
    const struct {
        std::string Name;
        TOutcome Expected;
    } cases[] = {
        {"board.bmp", Gives(2, 2, DefaultPicture)},
        {"./board.bmp", Gives(2, 2, DefaultPicture)},
        {(folder_.Path() / "board.bmp").string(), Gives(2, 2, DefaultPicture)},
        {"kucica.bmp", Fails("Cannot open file kucica.bmp")},
        {"./pictures/../kucica.bmp", Fails("Cannot open file ./pictures/../kucica.bmp")},
        {"", Fails("Cannot open file ")},
        {"pictures", Fails("Cannot open file pictures")},
        {"pictures/", Fails("Cannot open file pictures/")},
        {"empty.bmp", Fails(StreamRead)},
        {"short.bmp", Fails(StreamRead)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectOutcome(Read(c.Name), c.Expected);
    }
}

TEST_F(ReadBitmapFileTest, UnreadableFile)
{
    Write("locked.bmp", TBmpFile{}.Bytes());
    std::filesystem::permissions("locked.bmp", std::filesystem::perms::none);
    // Asks the system itself, as a user such as root may read the file whatever its permissions
    // say. The error is expected only if this attempt fails.
    const bool readable = static_cast<bool>(std::ifstream("locked.bmp"));
    if (!readable)
        ExpectOutcome(Read("locked.bmp"), Fails("Cannot open file locked.bmp"));
    // Windows keeps a read-only file from being removed with its directory.
    std::filesystem::permissions("locked.bmp", std::filesystem::perms::owner_all);
    // GTEST_SKIP returns from the test, so it stands last, after the permissions have been given
    // back.
    if (readable)
        GTEST_SKIP() << "permissions do not stop this user from reading";
}

#ifndef _WIN32
// "Calc" must not hang on a picture that is a named pipe, nor read a device
// forever. Should opening the pipe wait, the test writes to it to end the wait.
TEST_F(ReadBitmapFileTest, PipesAndDevicesAreRefused)
{
    // Mode 0600 lets the owner read and write, so a refusal comes from the file being a pipe and
    // not from its permissions.
    ASSERT_EQ(::mkfifo("kucica.bmp", 0600), 0);
    // The launch policy matters: a deferred call would not start by itself, and wait_for would
    // report that instead of a timeout.
    auto outcome = std::async(std::launch::async, [] { return Read("kucica.bmp"); });
    if (outcome.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "opening the pipe waited for a writer";
        // Opening to write lets a waiting reader go on, and closing then gives it the end of the
        // file. With O_NONBLOCK this open fails at once if no reader is there, so the test itself
        // does not wait. Without this step get() below could block for good.
        const int writer = ::open("kucica.bmp", O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    ExpectOutcome(outcome.get(), Fails("Cannot open file kucica.bmp"));
    // The device supplies zeros without end, so reading up to its end would not return; the
    // refusal has to come at opening.
    ExpectOutcome(Read("/dev/zero"), Fails("Cannot open file /dev/zero"));
}

// A picture another program cuts or lengthens after it was opened gives a
// loader's error or the whole picture, never a crash.
TEST_F(ReadBitmapFileTest, APictureThatChangesWhileItIsRead)
{
    const TBytes picture = TBmpFile{}.Bytes();
    // The picture is 70 bytes. 30 ends inside the info header, 65 leaves 11 of the 16 pixel bytes,
    // and 280 adds 210 zeros behind the pixels, which the decoder passes over.
    const struct {
        const char* Name;
        std::uintmax_t NewSize;
        TOutcome Expected;
    } cases[] = {
        {"cut to nothing", 0, Fails(StreamRead)},
        {"cut inside the header", 30, Fails(StreamRead)},
        {"cut inside the pixels", picture.size() - 5, Fails(StreamRead)},
        {"lengthened", picture.size() * 4, Gives(2, 2, DefaultPicture)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Puts the full 70 bytes back, since the round before left the file cut or lengthened.
        Write("kucica.bmp", picture);
        // The order is the point of the test: the file is opened at its full size, resized by name
        // while open, and read only then. Resizing first would test no more than an ordinary short
        // file.
        TInputFile file("kucica.bmp");
        std::filesystem::resize_file("kucica.bmp", c.NewSize);
        TFileBytes rest;
        ReadToEnd(file, rest);
        ExpectOutcome(Decode(Bytes(rest)), c.Expected);
    }
}
#endif

}  // namespace
