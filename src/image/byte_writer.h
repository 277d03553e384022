// SPDX-License-Identifier: MIT
// Appends the little-endian fields of the Windows file formats to a buffer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class TByteWriter {
public:
    explicit TByteWriter(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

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
    // Appended by hand rather than with vector::insert, which g++ 12 at -O3
    // misreads as an overflow (a false -Wstringop-overflow).
    void Bytes(std::span<const std::uint8_t> b)
    {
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
