// SPDX-License-Identifier: MIT
#include "artwork/art.h"
#include "image_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Checks the 54 header bytes field by field against literal numbers. A row of 455 pixels takes 455
// * 3 = 1365 bytes, padded to 1368, and 54 + 1368 * 452 gives 618390.
TEST(Bmp, BoardPictureHeader)
{
    const TBytes bmp = EncodeBmp(RenderBoardPicture());
    ASSERT_EQ(bmp.size(), 618390u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(Le32(bmp, 2), 618390u);   // file size
    EXPECT_EQ(Le32(bmp, 6), 0u);        // reserved
    EXPECT_EQ(Le32(bmp, 10), 54u);      // pixel offset
    EXPECT_EQ(Le32(bmp, 14), 40u);      // header size
    EXPECT_EQ(Le32(bmp, 18), 455u);     // width
    EXPECT_EQ(Le32(bmp, 22), 452u);     // height, positive: bottom-up
    EXPECT_EQ(Le16(bmp, 26), 1u);       // planes
    EXPECT_EQ(Le16(bmp, 28), 24u);      // bits per pixel
    EXPECT_EQ(Le32(bmp, 30), 0u);       // BI_RGB
    EXPECT_EQ(Le32(bmp, 34), 618336u);  // pixel data: 1368 * 452
    // Horizontal, then vertical resolution, in pixels per metre.
    EXPECT_EQ(Le32(bmp, 38), 2835u);
    EXPECT_EQ(Le32(bmp, 42), 2835u);
    EXPECT_EQ(Le32(bmp, 46), 0u);  // colours used
    EXPECT_EQ(Le32(bmp, 50), 0u);  // important colours
}

TEST(Bmp, RowsBottomUpInBgrPaddedToFourBytes)
{
    struct TCase {
        int Width, Height;
        std::size_t Stride;
    };
    // The strides are written out rather than computed, and the widths bring up every possible
    // padding: 1, 2, 3, 0 and again 1 byte.
    for (const TCase& c : {TCase{1, 1, 4}, TCase{2, 3, 8}, TCase{3, 2, 12}, TCase{4, 2, 12}, TCase{5, 1, 16}}) {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height));
        const TArtImage image = Gradient(c.Width, c.Height);
        const TBytes bmp = EncodeBmp(image);
        const std::size_t pixelBytes = c.Stride * static_cast<std::size_t>(c.Height);
        ASSERT_EQ(bmp.size(), 54 + pixelBytes);
        EXPECT_EQ(Le32(bmp, 2), bmp.size());
        EXPECT_EQ(Le32(bmp, 34), pixelBytes);
        for (int y = 0; y < c.Height; ++y) {
            // The last image row comes first in the file: in the 2x3 case y = 2 starts at byte 54
            // and y = 0 at 54 + 2 * 8 = 70.
            const std::size_t row = 54 + static_cast<std::size_t>(c.Height - 1 - y) * c.Stride;
            for (int x = 0; x < c.Width; ++x) {
                const std::uint32_t p = image.At(x, y);
                const std::size_t at = row + static_cast<std::size_t>(x) * 3;
                // Blue, green, red. The top byte, which Gradient varies too, has no place in a
                // 24-bit pixel.
                EXPECT_EQ(bmp[at], p & 0xFF);
                EXPECT_EQ(bmp[at + 1], p >> 8 & 0xFF);
                EXPECT_EQ(bmp[at + 2], p >> 16 & 0xFF);
            }
            for (std::size_t pad = static_cast<std::size_t>(c.Width) * 3; pad < c.Stride; ++pad)
                EXPECT_EQ(bmp[row + pad], 0) << "padding of row " << y;
        }
    }
}

TEST(Png, SmallImagesRoundTrip)
{
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{7, 5}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const TArtImage image = Gradient(w, h);
        ExpectPngHolds(EncodePng(image), image);
    }
}

TEST(Png, LargeImagesRoundTripAndPlainAreasShrink)
{
    // More image data than one deflate block holds.
    const TArtImage gradient = Gradient(100, 400);
    // Each row takes a filter byte and 100 * 4 colour bytes, so 400 rows make 160400 bytes, while
    // a stored deflate block ends at 65535.
    ExpectPngHolds(EncodePng(gradient), gradient);

    const TArtImage plain(256, 256, Rgb(10, 20, 30));
    const TBytes png = EncodePng(plain);
    ExpectPngHolds(png, plain);
    // Unpacked, the rows come to 256 * 1025 = 262400 bytes, so merely storing them could not pass.
    EXPECT_LT(png.size(), 4096u);
}

TEST(Embedding, SourceDefinesTheDeclaredNames)
{
    const std::string source = EmbedAsSource(TBytes{0, 255, 66, 77});
    // These searches match exact text, spaces and line breaks included, so a changed layout of the
    // generated source fails too.
    EXPECT_NE(source.find("#include \"artwork/board_picture.h\""), std::string::npos);
    EXPECT_NE(source.find("const std::uint8_t BoardPictureBmp[] = {\n0,255,66,77,\n};"), std::string::npos);
    EXPECT_NE(source.find("std::span<const std::uint8_t> StoredBoardPicture() { return BoardPictureBmp; }"),
        std::string::npos);
}

}  // namespace
