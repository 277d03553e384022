// SPDX-License-Identifier: MIT
#include "solve/large_block.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(_WIN32)
#include <malloc.h>
#endif

namespace frontier {

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;

struct TKept {
    std::uint8_t* Bytes;
    std::size_t Size;
};

// The blocks kept for reuse, and how many TBlockReuse live on this thread.
thread_local std::vector<TKept> kept;
thread_local int reusing = 0;

void Release(std::uint8_t* bytes)
{
#if defined(_WIN32)
    _aligned_free(bytes);
#else
    std::free(bytes);
#endif
}

}  // namespace

TBlockReuse::TBlockReuse() { ++reusing; }

TBlockReuse::~TBlockReuse()
{
    if (--reusing > 0)
        return;
    for (const TKept& block : kept)
        Release(block.Bytes);
    kept.clear();
}

TLargeBlock::TLargeBlock(std::size_t bytes)
{
    const std::size_t rounded = std::max((bytes + HugePage - 1) / HugePage * HugePage, HugePage);
    // The smallest kept block that is large enough.
    auto fit = kept.end();
    for (auto block = kept.begin(); block != kept.end(); ++block)
        if (block->Size >= rounded && (fit == kept.end() || block->Size < fit->Size))
            fit = block;
    if (fit != kept.end()) {
        bytes_ = fit->Bytes;
        size_ = fit->Size;
        kept.erase(fit);
        return;
    }
    // None is: the kept ones go before a new one comes, so that keeping
    // blocks never holds more memory at once than letting them go would.
    for (const TKept& block : kept)
        Release(block.Bytes);
    kept.clear();
#if defined(_WIN32)
    // The C library Windows programs link has no aligned_alloc.
    void* block = _aligned_malloc(rounded, HugePage);
#else
    void* block = std::aligned_alloc(HugePage, rounded);
#endif
    if (block == nullptr)
        throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    ::madvise(block, rounded, MADV_HUGEPAGE);  // only advice: without huge pages it is still memory
#endif
    bytes_ = static_cast<std::uint8_t*>(block);
    size_ = rounded;
}

TLargeBlock& TLargeBlock::operator=(TLargeBlock&& other) noexcept
{
    std::swap(bytes_, other.bytes_);
    std::swap(size_, other.size_);
    return *this;
}

TLargeBlock::~TLargeBlock()
{
    if (bytes_ == nullptr)
        return;
    if (reusing > 0)
        kept.push_back({bytes_, size_});
    else
        Release(bytes_);
}

}  // namespace frontier
