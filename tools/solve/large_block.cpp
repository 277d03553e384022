// SPDX-License-Identifier: MIT
#include "large_block.h"

#include <cstdlib>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(_WIN32)
#include <malloc.h>
#endif

namespace frontier {

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;

}  // namespace

TLargeBlock::TLargeBlock(std::size_t bytes)
{
    const std::size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
#if defined(_WIN32)
    // The C library Windows programs link has no aligned_alloc.
    void* block = _aligned_malloc(rounded == 0 ? HugePage : rounded, HugePage);
#else
    void* block = std::aligned_alloc(HugePage, rounded == 0 ? HugePage : rounded);
#endif
    if (block == nullptr)
        throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    ::madvise(block, rounded, MADV_HUGEPAGE);  // only advice: without huge pages it is still memory
#endif
    bytes_ = static_cast<std::uint8_t*>(block);
}

TLargeBlock& TLargeBlock::operator=(TLargeBlock&& other) noexcept
{
    std::swap(bytes_, other.bytes_);
    return *this;
}

TLargeBlock::~TLargeBlock()
{
#if defined(_WIN32)
    _aligned_free(bytes_);
#else
    std::free(bytes_);
#endif
}

}  // namespace frontier
