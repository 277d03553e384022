// SPDX-License-Identifier: MIT
// The decoder meets every header, size, pixel format and compression a file may
// claim, truthfully or not, with the bytes it really holds.
#include "bmp_test_file.h"

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One row of the table: Cases() builds them, and the Table test decodes File and compares the
// outcome with Expected. Name only identifies the row in a failure message.
struct TCase {
    std::string Name;
    TBytes File;
    TOutcome Expected;
};

// clang-format off
std::vector<TCase> Cases()
{
    // Const, so each case cut or poked from it starts from the same good file: 2x2 pixels of 24
    // bits, in rows of 6 bytes plus 2 of padding.
    const TBytes valid = TBmpFile{}.Bytes();
    // Two errors are told apart throughout. StreamRead stands for bytes the file lacks, even where
    // a huge pixel offset is what claims them; Invalid stands for values the decoder refuses, such
    // as a width of 16385. A header size is judged only once its four bytes are there, so the
    // first 14 bytes alone give StreamRead, while a stated size of 0 gives Invalid.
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
             // Nine pixels take 27 bytes, so a row has a single byte of padding.
             f.Width = 9;
             f.Pixels.clear();
             // 28 + 27 = 55 bytes: one full row and one without its padding. Each colour byte
             // holds its own position, which makes a shifted read visible; position 27 is the
             // padding of the first row.
             for (int i = 0; i < 28 + 27; ++i)
                 f.Pixels.push_back(std::uint8_t(i % 28 == 27 ? 0 : i));
         }),
         [] {
             TPixels pixels;
             // The row stored second is the upper one, so it leads the expected pixels.
             for (int row : {1, 0})
                 for (int x = 0; x < 9; ++x) {
                     // b is the position, and so the value, of the blue byte; green and red follow
                     // it. The first pixel of row 1 has b = 28 and becomes 0xFF1E1D1C.
                     const auto b = std::uint32_t(28 * row + 3 * x);
                     pixels.push_back(0xFF000000 | (b + 2) << 16 | (b + 1) << 8 | b);
                 }
             return Gives(9, 2, pixels);
         }()},
        {"24 bits, one pixel wide", With([](auto& f) { f.Width = 1; f.Height = 1; f.Pixels = {0x56, 0x34, 0x12, 0}; }),
         Gives(1, 1, {Odd})},
        {"1 bit, row longer than a byte", With([](auto& f) {
             f.Bits = 1;
             f.Width = 9;
             f.Height = 1;
             f.Palette = {0x102030, 0xA0B0C0};
             // Bits are taken from the top: 0xB0 is 1011 0000 and gives eight pixels, and the
             // ninth is the top bit of 0x80. Two zero bytes fill the row up to four.
             f.Pixels = {0xB0, 0x80, 0, 0};
         }),
         Gives(9, 1, {0xFFA0B0C0, 0xFF102030, 0xFFA0B0C0, 0xFFA0B0C0, 0xFF102030, 0xFF102030, 0xFF102030,
                      0xFF102030, 0xFFA0B0C0})},
        {"2 bits", With([](auto& f) {
             f.Bits = 2;
             f.Width = 5;
             f.Height = 1;
             f.Palette = FourColours;
             // 0x1B is 00 01 10 11, one pixel for each palette entry in turn; the fifth pixel is
             // the top pair of 0x40, which is 01.
             f.Pixels = {0x1B, 0x40, 0, 0};
         }),
         Gives(5, 1, {Opaque(P0), Opaque(P1), Opaque(P2), Opaque(P3), Opaque(P1)})},
        {"4 bits, index past a short palette is black", With([](auto& f) {
             f.Bits = 4;
             f.Width = 3;
             f.Height = 1;
             f.ColoursUsed = 3;
             f.Palette = {P0, P1, P2};
             // The high half of a byte comes first: 0x12 gives 1 and 2, and 0xF0 gives 15, far
             // past the three entries. The low half of 0xF0 lies beyond the width and is not a
             // pixel.
             f.Pixels = {0x12, 0xF0, 0, 0};
         }),
         Gives(3, 1, {Opaque(P1), Opaque(P2), Black})},
        {"8 bits, colours used 0 means 256", With([](auto& f) {
             f.Bits = 8;
             f.Height = 1;
             // Entry i is the grey with i in all three channels, so index 0xFE must come out as
             // 0xFEFEFE. A palette read too short would turn it black.
             for (std::uint32_t i = 0; i < 256; ++i)
                 f.Palette.push_back(i * 0x010101);
             f.Pixels = {0x00, 0xFE, 0, 0};
         }),
         Gives(2, 1, {Black, 0xFFFEFEFE})},
        {"8 bits, palette ends where the pixels start", With([](auto& f) {
             f.Bits = 8;
             f.Height = 1;
             // Two entries are stored although 8 bits could index 256. Index 5 must come out black
             // rather than as a colour made from the pixel bytes that follow the palette.
             f.Palette = {P0, P1};
             f.Pixels = {1, 5, 0, 0};
         }),
         Gives(2, 1, {Opaque(P1), Black})},
        {"1 bit, colours used beyond what the bits can index", With([](auto& f) {
             f.Bits = 1;
             f.Height = 1;
             // One bit can index two entries only, so a count of 1000 must neither be refused nor
             // demand 1000 stored entries. The byte 0x40 starts with the bits 0 and 1.
             f.ColoursUsed = 1000;
             f.Palette = {P1, P2};
             f.Pixels = {0x40, 0, 0, 0};
         }),
         Gives(2, 1, {Opaque(P1), Opaque(P2)})},
        {"16 bits, 5-5-5 unless told", With([](auto& f) {
             f.Bits = 16;
             f.Width = 4;
             f.Height = 1;
             // Pixels are little-endian: 0x7C00, 0x03E0, 0x001F and 0xC210. In the last one each
             // channel is 16 of 31, and 16 * 255 / 31 = 131.6 is expected as 132, or 0x84.
             f.Pixels = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x10, 0xC2};  // the top bit is not a colour
         }),
         Gives(4, 1, {Red, Green, Blue, 0xFF848484})},
        {"16 bits, 5-6-5 masks after a 40-byte header", With([](auto& f) {
             f.Bits = 16;
             f.Height = 1;
             f.Compression = 3;
             f.Masks = {0xF800, 0x07E0, 0x001F};
             // The second pixel is 0x0400, which is 32 of 63 in the six green bits: 32 * 255 / 63
             // = 129.5 comes out as 130, or 0x82.
             f.Pixels = {0xE0, 0x07, 0x00, 0x04};
         }),
         Gives(2, 1, {Green, 0xFF008200})},
        {"16 bits, 4-4-4 masks in a 56-byte header", With([](auto& f) {
             f.HeaderSize = 56;
             f.Bits = 16;
             f.Width = 1;
             f.Height = 1;
             f.Compression = 3;
             // The fourth mask is for alpha. The pixel 0x0F84 has zeroes there, yet the expected
             // pixel is opaque, so alpha is not applied. The other halves F, 8 and 4 widen to FF,
             // 88 and 44.
             f.Masks = {0x0F00, 0x00F0, 0x000F, 0xF000};
             f.Pixels = {0x84, 0x0F, 0, 0};
         }),
         Gives(1, 1, {0xFFFF8844})},
        {"32 bits, alpha dropped", With([](auto& f) {
             f.Bits = 32;
             f.Width = 1;
             f.Height = 1;
             // The fourth byte is 0 and still the same pixel is expected as from the three bytes
             // of the one-pixel 24-bit case.
             f.Pixels = {0x56, 0x34, 0x12, 0x00};
         }),
         Gives(1, 1, {Odd})},
        {"32 bits, red and blue swapped in a 108-byte header", With([](auto& f) {
             f.HeaderSize = 108;
             f.Bits = 32;
             f.Width = 1;
             f.Height = 1;
             f.Compression = 3;
             f.Masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
             // Read as 0x78563412: red comes from the low byte 0x12, green from 0x34 and blue from
             // 0x56. The 0x78 lies under no mask and must not matter.
             f.Pixels = {0x12, 0x34, 0x56, 0x78};
         }),
         Gives(1, 1, {Odd})},
        {"32 bits, 10-bit masks in a 124-byte header", With([](auto& f) {
             f.HeaderSize = 124;
             f.Bits = 32;
             f.Width = 1;
             f.Height = 1;
             f.Compression = 3;
             f.Masks = {0x3FF00000, 0x000FFC00, 0x000003FF};
             // Read as 0x3FF80004: red is 1023, green 512 and blue 4. Scaled by 255 / 1023 the
             // last two are 127.6 and 0.997, so cutting off the fraction would give 127 and 0
             // instead of the expected 0x80 and 1.
             f.Pixels = {0x04, 0x00, 0xF8, 0x3F};
         }),
         Gives(1, 1, {0xFFFF8001})},
        {"32 bits, masks in a 52-byte header", With([](auto& f) {
             f.HeaderSize = 52;
             f.Bits = 32;
             f.Width = 1;
             f.Height = 1;
             f.Compression = 3;
             // Red sits in the top byte here, so its mask reaches bit 31. The pixel reads as
             // 0x12345600, and the unused byte is the lowest.
             f.Masks = {0xFF000000, 0x00FF0000, 0x0000FF00};
             f.Pixels = {0x00, 0x56, 0x34, 0x12};
         }),
         Gives(1, 1, {Odd})},
        {"32 bits, masks of a 124-byte header unused without bit fields", With([](auto& f) {
             f.HeaderSize = 124;
             f.Bits = 32;
             f.Width = 1;
             f.Height = 1;
             // Compression is left alone, so these masks must not be looked at. Were they used,
             // the two empty ones would make the file Invalid, as in the case of a mask of
             // nothing.
             f.Masks = {0x000000FF, 0, 0};
             f.Pixels = {0x56, 0x34, 0x12, 0x00};
         }),
         Gives(1, 1, {Odd})},
        {"32 bits, alpha bit fields after a 40-byte header", With([](auto& f) {
             f.Bits = 32;
             f.Width = 1;
             f.Height = 1;
             f.Compression = 6;
             // Compression 6 puts four masks after the header instead of three, so the pixels
             // start 16 bytes behind it, not 12. The pixel reads as 0x56341200, with red 0x12,
             // green 0x34 and blue 0x56.
             f.Masks = {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF};
             f.Pixels = {0x00, 0x12, 0x34, 0x56};
         }),
         Gives(1, 1, {Odd})},
        {"OS/2 header, 24 bits", With([](auto& f) { f.HeaderSize = 12; }), Gives(2, 2, DefaultPicture)},
        {"OS/2 header, 8 bits with a 3-byte palette", With([](auto& f) {
             f.HeaderSize = 12;
             f.Bits = 8;
             f.Height = 1;
             // With this header an entry takes three bytes instead of four. Index 2 shows it: a
             // step of four would miss the third entry.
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
             f.Bits = 1;
             f.Width = 16384;
             f.Height = 1;
             f.Palette = {P0, P1};
             // 16384 bits are 2048 bytes, already a multiple of four, so there is no padding. The
             // lowest bit of the last byte is the rightmost pixel, which proves that the row is
             // read to its end at the largest width accepted.
             f.Pixels.assign(2048, 0);
             f.Pixels.back() = 1;
         }),
         [] {
             TPixels pixels(16384, Opaque(P0));
             pixels.back() = Opaque(P1);
             return Gives(16384, 1, pixels);
         }()},
        {"16384 high, from the top", With([](auto& f) {
             f.Bits = 1;
             f.Width = 1;
             f.Height = -16384;
             f.Palette = {P0, P1};
             // Each row holds one bit but still takes four bytes. As the height is negative, the
             // first byte belongs to the top row, so the marked pixel is expected at the front.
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
        // Builds a file around a compressed stream, which goes in as it stands, without row
        // padding.
        return With([&](TBmpFile& f) {
            f.Bits = std::uint16_t(bits);
            // Compression 1 goes with 8 bits and 2 with 4 bits; a mismatch is refused above. With
            // 4 bits a run alternates between the two halves of its byte: {5, 0x12} paints 1 2 1 2
            // 1. A literal of five indices fills three bytes, leaving the last half unused, and
            // takes one more byte to keep the stream even.
            f.Compression = bits == 8 ? 1 : 2;
            // The size also sets the shortest stream accepted: a byte for every 1024 pixels. 640 *
            // 480 / 1024 = 300, so 2 + 298 bytes pass and 2 + 297 fail with StreamRead, while
            // 16384 x 16384 would need 262144. A 3x3 picture gets by with the two bytes of the end
            // mark.
            f.Width = width;
            f.Height = height;
            f.Palette = FourColours;
            f.Pixels = std::move(stream);
        });
    };
    // Pixels that the stream skips or never reaches are expected in the colour of index 0.
    const std::uint32_t o0 = Opaque(P0), o1 = Opaque(P1), o2 = Opaque(P2), o3 = Opaque(P3);
    // A pair is a count and an index. After a count of 0 comes a code: 0 ends the line, 1 ends the
    // bitmap, 2 moves right and up by the next two bytes, and 3 or more starts a literal of that
    // many indices, padded to an even length. Expected pixels list the top row first, so the first
    // case reads backwards by rows. Painting outside the picture is dropped, but the stream must
    // still be read on to its end mark; without that mark the result is StreamRead.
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
    for (const TCase& c : Cases()) {
        // Names the case in any failure below. ExpectOutcome is a function of its own, so even a
        // fatal check inside it would not stop the remaining cases.
        SCOPED_TRACE(c.Name);
        ExpectOutcome(Decode(c.File), c.Expected);
    }
}

// Every shorter piece of a good file is too short for it.
TEST(DecodeBitmap, EveryTruncationIsAStreamReadError)
{
    // Four layouts, so that the cut falls into each kind of part: plain rows, masks inside a long
    // header, masks behind a short one, and a palette with a compressed stream.
    const TBytes files[] = {
        TBmpFile{}.Bytes(),
        With([](auto& f) {
            f.HeaderSize = 124;
            // Three 16-bit pixels take 6 bytes and 2 of padding, which the loop bound below relies
            // on.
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
        // The whole file has to decode first, or errors from its pieces would prove nothing about
        // their length.
        ASSERT_EQ(Decode(file).Error, "");
        // The last row's padding may be missing, so stop before it.
        for (std::size_t size = 0; size + 2 < file.size(); ++size) {
            SCOPED_TRACE(size);
            EXPECT_EQ(Decode(Cut(file, size)).Error, StreamRead);
        }
    }
}

}  // namespace
