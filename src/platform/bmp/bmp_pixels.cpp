// SPDX-License-Identifier: MIT
#include "platform/bmp/bmp_pixels.h"

#include "platform/files/errors.h"

#include <algorithm>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LORVANE_BMP_SSSE3 1
#include <tmmintrin.h>
#endif

namespace {

using TPalette = std::array<std::uint32_t, 256>;

void IndexedRow(const std::uint8_t* src, std::uint32_t* dst, int width, int bits, const TPalette& palette)
{
    const int perByte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    for (int x = 0; x < width; ++x) {
        const int shift = 8 - bits * (x % perByte + 1);  // the leftmost pixel is in the high bits
        dst[x] = palette[(src[x / perByte] >> shift) & mask];
    }
}

#ifdef LORVANE_BMP_SSSE3
// The 24-bit rows are the board picture's, loaded at every "Calc". Byte by
// byte, widening them costs more than reading the file; a byte shuffle does
// four pixels at once, but the x86-64 baseline lacks it, so it is used only
// where the CPU has it. Returns how many pixels it did, stopping while each
// 16-byte load still lies inside the row.
__attribute__((target("ssse3"))) int Rgb24RowSsse3(const std::uint8_t* src, std::uint32_t* dst, int width)
{
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    for (; 3 * x + 16 <= 3 * width; x += 4) {
        const __m128i bgr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_or_si128(_mm_shuffle_epi8(bgr, spread), alpha));
    }
    return x;
}

bool HasSsse3()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return has;
}
#endif

void Rgb24Row(const std::uint8_t* src, std::uint32_t* dst, int width)
{
    int x = 0;
#ifdef LORVANE_BMP_SSSE3
    if (HasSsse3())
        x = Rgb24RowSsse3(src, dst, width);
#endif
    for (; x < width; ++x)
        dst[x] = 0xFF000000u | std::uint32_t{src[3 * x + 2]} << 16 | std::uint32_t{src[3 * x + 1]} << 8 | src[3 * x];
}

template <int Bytes>
void BitFieldsRow(const std::uint8_t* src, std::uint32_t* dst, int width, const std::array<TBitmapChannel, 3>& rgb)
{
    for (int x = 0; x < width; ++x, src += Bytes) {
        const std::uint32_t pixel = Bytes == 2 ? ReadLe16(src) : ReadLe32(src);
        dst[x] = 0xFF000000u | rgb[0](pixel) << 16 | rgb[1](pixel) << 8 | rgb[2](pixel);
    }
}

void DecodeRows(const TBitmapLayout& layout, const std::uint8_t* data, std::uint32_t* out)
{
    const int width = layout.Width;
    for (int row = 0; row < layout.Height; ++row) {
        const int stored = layout.TopDown ? row : layout.Height - 1 - row;
        const std::uint8_t* src = data + std::uint64_t(stored) * layout.Stride;
        std::uint32_t* dst = out + std::size_t(row) * std::size_t(width);
        switch (layout.Encoding) {
        case TBitmapEncoding::Indexed: IndexedRow(src, dst, width, layout.BitsPerPixel, layout.Palette); break;
        case TBitmapEncoding::Rgb24: Rgb24Row(src, dst, width); break;
        case TBitmapEncoding::BitFields:
            if (layout.BitsPerPixel == 16)
                BitFieldsRow<2>(src, dst, width, layout.Channels);
            else
                BitFieldsRow<4>(src, dst, width, layout.Channels);
            break;
        case TBitmapEncoding::Rle8:
        case TBitmapEncoding::Rle4: break;
        }
    }
}

// RLE rows run from the bottom. Pixels the stream never sets keep the first
// palette colour. Runs and deltas that leave the picture are clipped: what
// lies past the end of a row or above the top row is dropped, and decoding
// goes on to the end-of-bitmap code, which must come before the data ends.
void DecodeRle(const TBitmapLayout& layout, std::span<const std::uint8_t> stream, std::uint32_t* out)
{
    const int width = layout.Width, height = layout.Height;
    const bool nibbles = layout.Encoding == TBitmapEncoding::Rle4;
    std::fill(out, out + std::size_t(width) * std::size_t(height), layout.Palette[0]);

    std::size_t at = 0;
    const auto next = [&]() -> int {
        if (at == stream.size())
            throw EStreamReadError();
        return stream[at++];
    };
    // x and y never pass width and height, so they cannot overflow however long the stream.
    int x = 0, y = 0;
    const auto put = [&](int count, auto indexAt) {
        if (y < height) {
            std::uint32_t* dst = out + std::size_t(height - 1 - y) * std::size_t(width);
            for (int i = 0, n = std::min(count, width - x); i < n; ++i)
                dst[x + i] = layout.Palette[indexAt(i)];
        }
        x = std::min(x + count, width);
    };

    for (;;) {
        const int count = next();
        const int code = next();
        if (count > 0) {
            // One index repeated, or for RLE4 two indices taking turns.
            put(count, [&](int i) { return nibbles ? (i % 2 == 0 ? code >> 4 : code & 0xF) : code; });
        } else if (code == 0) {
            x = 0;
            y = std::min(y + 1, height);
        } else if (code == 1) {
            return;
        } else if (code == 2) {
            const int dx = next();
            const int dy = next();
            x = std::min(x + dx, width);
            y = std::min(y + dy, height);
        } else {
            // Literal indices, padded to an even number of bytes.
            const std::size_t bytes = nibbles ? (std::size_t(code) + 1) / 2 : std::size_t(code);
            const std::size_t padded = bytes + bytes % 2;
            if (stream.size() - at < padded)
                throw EStreamReadError();
            const std::uint8_t* literal = stream.data() + at;
            put(code, [&](int i) { return nibbles ? (literal[i / 2] >> (i % 2 == 0 ? 4 : 0)) & 0xF : literal[i]; });
            at += padded;
        }
    }
}

}  // namespace

void DecodeBitmapPixels(const TBitmapLayout& layout, std::span<const std::uint8_t> file, std::span<std::uint32_t> out)
{
    const std::span<const std::uint8_t> data = file.subspan(layout.PixelOffset);
    if (layout.Encoding == TBitmapEncoding::Rle8 || layout.Encoding == TBitmapEncoding::Rle4)
        DecodeRle(layout, data, out.data());
    else
        DecodeRows(layout, data.data(), out.data());
}
