// SPDX-License-Identifier: MIT
#include "zlib.h"

#include <emscripten.h>

#include <array>
#include <cstdint>

// clang-format off
// The zlib stream's length, or -1 when it does not fit `capacity`.
EM_JS(int, lorvane_node_deflate, (const Bytef* source, uLong size, Bytef* dest, uLong capacity, int level), {
    const out = require('zlib').deflateSync(HEAPU8.subarray(source, source + size), {level: level});
    if (out.length > capacity)
        return -1;
    HEAPU8.set(out, dest);
    return out.length;
});
// clang-format on

namespace {

// Entry n is the remainder of byte n after eight reflected CRC-32 steps. For n = 128, seven shifts
// leave 1, and the eighth gives 0xEDB88320.
constexpr std::array<std::uint32_t, 256> CrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

}  // namespace

extern "C" uLong crc32(uLong crc, const Bytef* buf, uInt len)
{
    if (buf == nullptr)
        return 0;
    // The inversion here undoes the one on return, so a previous result can be passed back in to
    // continue over the next block.
    std::uint32_t c = static_cast<std::uint32_t>(crc) ^ 0xFFFFFFFFu;
    for (uInt i = 0; i < len; ++i)
        c = CrcTable[(c ^ buf[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

extern "C" uLong compressBound(uLong sourceLen)
{
    // For 4096 bytes this gives 4096 + 1 + 0 + 0 + 13 = 4110.
    return sourceLen + (sourceLen >> 12) + (sourceLen >> 14) + (sourceLen >> 25) + 13;
}

// destLen carries the capacity in and the compressed length out; when the result does not fit, it
// and dest stay untouched.
extern "C" int compress2(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen, int level)
{
    const int size = lorvane_node_deflate(source, sourceLen, dest, *destLen, level);
    if (size < 0)
        return Z_BUF_ERROR;
    *destLen = static_cast<uLongf>(size);
    return Z_OK;
}
