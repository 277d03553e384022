#include "art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using TBytes = std::vector<std::uint8_t>;

std::uint32_t Le16(const TBytes& b, std::size_t at)
{
    return static_cast<std::uint32_t>(b.at(at) | b.at(at + 1) << 8);
}

std::uint32_t Le32(const TBytes& b, std::size_t at)
{
    return Le16(b, at) | Le16(b, at + 2) << 16;
}

std::uint32_t Be32(const TBytes& b, std::size_t at)
{
    return static_cast<std::uint32_t>(b.at(at)) << 24 | static_cast<std::uint32_t>(b.at(at + 1)) << 16 |
           static_cast<std::uint32_t>(b.at(at + 2)) << 8 | b.at(at + 3);
}

TBytes Bytes(std::string_view s)
{
    return TBytes(s.begin(), s.end());
}

// A bit at a time, to check the table-driven one against.
std::uint32_t SlowCrc32(const TBytes& b, std::size_t from, std::size_t to)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < to; ++i) {
        crc ^= b[i];
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

TArtImage Gradient(int width, int height)
{
    TArtImage image(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.At(x, y) = static_cast<std::uint32_t>((x * 37 + y * 11) & 0xFF) << 24 |
                             static_cast<std::uint32_t>(x & 0xFF) << 16 | static_cast<std::uint32_t>(y & 0xFF) << 8 |
                             static_cast<std::uint32_t>((x + y) & 0xFF);
    return image;
}

TEST(Checksums, KnownValues)
{
    EXPECT_EQ(Crc32(Bytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(Crc32({}), 0u);
    EXPECT_EQ(Crc32(TBytes(100000, 0xFF)), 0x68C6CEC4u);
    EXPECT_EQ(Adler32(Bytes("Wikipedia")), 0x11E60398u);
    EXPECT_EQ(Adler32({}), 1u);
    // Long enough for both sums to wrap past 65521 many times.
    EXPECT_EQ(Adler32(TBytes(100000, 0xFF)), 0x149A302Cu);
}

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
    for (const TCase& c : {TCase{1, 1, 4}, TCase{2, 3, 8}, TCase{3, 2, 12}, TCase{4, 2, 12}, TCase{5, 1, 16}}) {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height));
        const TArtImage image = Gradient(c.Width, c.Height);
        const TBytes bmp = EncodeBmp(image);
        const std::size_t pixelBytes = c.Stride * static_cast<std::size_t>(c.Height);
        ASSERT_EQ(bmp.size(), 54 + pixelBytes);
        EXPECT_EQ(Le32(bmp, 2), bmp.size());
        EXPECT_EQ(Le32(bmp, 34), pixelBytes);
        for (int y = 0; y < c.Height; ++y) {
            const std::size_t row = 54 + static_cast<std::size_t>(c.Height - 1 - y) * c.Stride;
            for (int x = 0; x < c.Width; ++x) {
                const std::uint32_t p = image.At(x, y);
                const std::size_t at = row + static_cast<std::size_t>(x) * 3;
                EXPECT_EQ(bmp[at], p & 0xFF);
                EXPECT_EQ(bmp[at + 1], p >> 8 & 0xFF);
                EXPECT_EQ(bmp[at + 2], p >> 16 & 0xFF);
            }
            for (std::size_t pad = static_cast<std::size_t>(c.Width) * 3; pad < c.Stride; ++pad)
                EXPECT_EQ(bmp[row + pad], 0) << "padding of row " << y;
        }
    }
}

// Walks the chunks, checking each CRC, and inflates the stored blocks.
struct TPngFile {
    std::vector<std::string> Chunks;
    std::uint32_t Width = 0, Height = 0;
    TBytes Header;
    TBytes Raw;
};

TPngFile ReadPng(const TBytes& png)
{
    TPngFile file;
    const TBytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
    TBytes zlib;
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const std::uint32_t length = Be32(png, at);
        const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        EXPECT_LE(at + 12 + length, png.size());
        EXPECT_EQ(Be32(png, at + 8 + length), SlowCrc32(png, at + 4, at + 8 + length)) << type;
        const auto data = png.begin() + static_cast<std::ptrdiff_t>(at + 8);
        if (type == "IHDR")
            file.Header.assign(data, data + length);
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
    EXPECT_EQ(zlib[0] & 0x0F, 8) << "deflate";
    EXPECT_EQ((zlib[0] << 8 | zlib[1]) % 31, 0) << "header check";
    EXPECT_EQ(zlib[1] & 0x20, 0) << "no preset dictionary";
    std::size_t in = 2;
    bool last = false;
    while (!last && in + 5 <= zlib.size()) {
        last = zlib[in] & 1;
        EXPECT_EQ(zlib[in] & 6, 0) << "stored block";
        const std::uint32_t length = Le16(zlib, in + 1);
        EXPECT_EQ(Le16(zlib, in + 3), ~length & 0xFFFF);
        in += 5;
        file.Raw.insert(file.Raw.end(), zlib.begin() + static_cast<std::ptrdiff_t>(in),
                        zlib.begin() + static_cast<std::ptrdiff_t>(in + length));
        in += length;
    }
    EXPECT_TRUE(last);
    EXPECT_EQ(in + 4, zlib.size());
    EXPECT_EQ(Be32(zlib, in), Adler32(file.Raw));
    return file;
}

void ExpectPngHolds(const TBytes& png, const TArtImage& image)
{
    const TPngFile file = ReadPng(png);
    EXPECT_EQ(file.Chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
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
        ASSERT_EQ(file.Raw[row], 0) << "filter of row " << y;
        for (int x = 0; x < image.Width; ++x) {
            const std::size_t at = row + 1 + static_cast<std::size_t>(x) * 4;
            const std::uint32_t p = image.At(x, y);
            const std::uint32_t read = static_cast<std::uint32_t>(file.Raw[at + 3]) << 24 |
                                       static_cast<std::uint32_t>(file.Raw[at]) << 16 |
                                       static_cast<std::uint32_t>(file.Raw[at + 1]) << 8 | file.Raw[at + 2];
            if (read != p)
                FAIL() << "pixel (" << x << ", " << y << ")";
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

TEST(Png, DataSpanningSeveralStoredBlocks)
{
    // 400 rows of 401 bytes: three stored blocks, the last one short.
    const TArtImage image = Gradient(100, 400);
    const TBytes png = EncodePng(image);
    ExpectPngHolds(png, image);
    EXPECT_GT(png.size(), 2u * 65535u);
}

TEST(Icon, ShowsTheHouseAndBothFlowersOnATransparentGround)
{
    for (int size : {64, 128}) {
        SCOPED_TRACE(size);
        const TArtImage icon = RenderIcon(size);
        ASSERT_EQ(icon.Width, size);
        ASSERT_EQ(icon.Height, size);
        EXPECT_EQ(icon.At(0, 0) >> 24, 0u);
        EXPECT_EQ(icon.At(size - 1, size - 1) >> 24, 0u);
        EXPECT_EQ(icon.At(size / 2, size / 2) >> 24, 0xFFu);
        for (std::uint32_t colour : {RedFlowerColours.Petal, BlueFlowerColours.Petal, Roof, Wall, Door})
            EXPECT_GT(std::ranges::count(icon.Pixels, colour), size / 8) << std::hex << colour;
        const TBytes png = EncodePng(icon);
        ExpectPngHolds(png, icon);
        EXPECT_EQ(png, EncodePng(RenderIcon(size)));
    }
}

TEST(Embedding, SourceDefinesTheDeclaredNames)
{
    const std::string source = EmbedAsSource(TBytes{0, 255, 66, 77});
    EXPECT_NE(source.find("#include \"board_picture.h\""), std::string::npos);
    EXPECT_NE(source.find("const unsigned char BoardPictureBmp[] = {\n0,255,66,77,\n};"), std::string::npos);
    EXPECT_NE(source.find("const std::size_t BoardPictureBmpSize = sizeof BoardPictureBmp;"), std::string::npos);
}

}  // namespace
