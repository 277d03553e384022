// SPDX-License-Identifier: MIT
// Uninitialised memory for tables of many megabytes.
//
// Every fresh page costs a fault when first written, and on a virtual machine
// a fault can cost more than the work done on the page. On Linux the block is
// therefore asked for in huge pages (2 MiB), which turns thousands of faults
// into a handful; elsewhere it is plain memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace frontier {

class TLargeBlock {
public:
    TLargeBlock() = default;
    explicit TLargeBlock(std::size_t bytes);
    TLargeBlock(TLargeBlock&& other) noexcept : bytes_(other.bytes_), size_(other.size_)
    {
        other.bytes_ = nullptr;
        other.size_ = 0;
    }
    TLargeBlock& operator=(TLargeBlock&& other) noexcept;
    TLargeBlock(const TLargeBlock&) = delete;
    TLargeBlock& operator=(const TLargeBlock&) = delete;
    ~TLargeBlock();

    std::uint8_t* Bytes() const { return bytes_; }
    // What the block holds: at least what was asked for, rounded up to whole huge pages.
    std::size_t Size() const { return size_; }

private:
    std::uint8_t* bytes_ = nullptr;
    std::size_t size_ = 0;
};

// While one lives, blocks let go of on this thread are kept, and a later
// block of at most the same size takes one of them over. Their pages have
// been written already, so they cost no faults again: a solve that builds
// several tables one after another pays for its memory once.
class TBlockReuse {
public:
    TBlockReuse();
    ~TBlockReuse();
    TBlockReuse(const TBlockReuse&) = delete;
    TBlockReuse& operator=(const TBlockReuse&) = delete;
};

}  // namespace frontier
