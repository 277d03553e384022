// SPDX-License-Identifier: MIT
// Where the exact search keeps its states: the table of one cell's states,
// best points per frontier, and the back-pointers of every cell, from which
// the best loop is rebuilt at the end.
#pragma once

#include "solve/frontier.h"
#include "solve/large_block.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace frontier {

// A back-pointer: the index of the state before, then the four edge bits of the cell.
inline constexpr int BackEdgeBits = 4;
inline constexpr std::uint32_t BackEdgeMask = (1u << BackEdgeBits) - 1;

inline std::uint32_t PackBack(std::uint32_t stateBefore, unsigned edges) { return stateBefore << BackEdgeBits | edges; }
inline std::uint32_t BackState(std::uint32_t back) { return back >> BackEdgeBits; }
inline unsigned BackEdges(std::uint32_t back) { return back & BackEdgeMask; }

// The states after one cell, best points per key, in an open-addressing
// table whose used buckets are listed, so that clearing it and walking it
// cost what the layer holds, however wide an earlier layer was.
class TStateTable {
public:
    struct TEntry {
        TKey Key;
        std::uint32_t Back;   // PackBack(the state before, the cell's edges)
        std::int16_t Value;   // points so far
        std::int16_t Future;  // the most the cells to come can add
    };

    TStateTable() { Allocate(FirstCapacity); }

    void Clear()
    {
        for (std::uint32_t bucket : used_)
            slots_[bucket].Key = Empty;
        used_.clear();
    }

    // The bucket that holds `key`, or the free one where it would go.
    std::uint32_t Bucket(TKey key)
    {
        if (used_.size() * 2 >= capacity_)
            Grow();
        std::size_t bucket = Start(key);
        while (slots_[bucket].Key != Empty && slots_[bucket].Key != key)
            bucket = (bucket + 1) & (capacity_ - 1);
        return static_cast<std::uint32_t>(bucket);
    }

    TEntry& operator[](std::uint32_t bucket) { return slots_[bucket]; }

    // The entry for `key`, or nullptr when there is none.
    const TEntry* Find(TKey key) const
    {
        std::size_t bucket = Start(key);
        while (slots_[bucket].Key != Empty) {
            if (slots_[bucket].Key == key)
                return &slots_[bucket];
            bucket = (bucket + 1) & (capacity_ - 1);
        }
        return nullptr;
    }

    // Asks for the first bucket `key` would look at, ahead of time.
    void Prefetch(TKey key) const
    {
#if defined(__GNUC__)
        __builtin_prefetch(&slots_[Start(key)]);
#else
        static_cast<void>(key);
#endif
    }

    void Fill(std::uint32_t bucket, const TEntry& entry)
    {
        slots_[bucket] = entry;
        used_.push_back(bucket);
    }

    // Calls `visit` with every entry, in the order they came.
    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (std::uint32_t bucket : used_)
            visit(slots_[bucket]);
    }

    std::size_t Bytes() const { return capacity_ * sizeof(TEntry) + used_.capacity() * sizeof(std::uint32_t); }
    std::size_t Count() const { return used_.size(); }

    static constexpr TKey Empty = ~TKey{0};  // bracket code 3 never occurs

private:
    static constexpr std::size_t FirstCapacity = std::size_t{1} << 12;  // buckets; always a power of two
    static constexpr TKey HashFactor = 0x9E3779B97F4A7C15ull;           // 2^64 divided by the golden ratio
    static constexpr int HashShift = 24;

    std::size_t Start(TKey key) const
    {
        // Fibonacci hashing: the keys' low bits are mostly alike, the product's middle bits are not.
        return static_cast<std::size_t>((key * HashFactor) >> HashShift) & (capacity_ - 1);
    }

    void Allocate(std::size_t capacity)
    {
        block_ = TLargeBlock(capacity * sizeof(TEntry));
        // The block is whole huge pages, faulted in whole: as many buckets as fit cost nothing more.
        while (capacity * 2 * sizeof(TEntry) <= block_.Size())
            capacity *= 2;
        slots_ = reinterpret_cast<TEntry*>(block_.Bytes());
        capacity_ = capacity;
        std::fill_n(slots_, capacity_, TEntry{Empty, 0, 0, 0});
    }

    void Grow()
    {
        TLargeBlock old = std::move(block_);
        const TEntry* oldSlots = slots_;
        Allocate(capacity_ * 2);
        std::vector<std::uint32_t> entries;
        entries.swap(used_);
        for (std::uint32_t bucket : entries)
            Fill(Bucket(oldSlots[bucket].Key), oldSlots[bucket]);
    }

    TLargeBlock block_;  // huge pages, since the buckets are met in no order at all
    TEntry* slots_ = nullptr;
    std::size_t capacity_ = 0;
    std::vector<std::uint32_t> used_;
};

// Per cell, the back-pointers of the states after it, kept in large blocks
// that each pass uses again from the start.
class THistory {
public:
    explicit THistory(int cells) : layers_(static_cast<std::size_t>(cells), nullptr) {}

    // Room for the back-pointers of `count` states after cell t; the cells
    // are given in order, and cell 0 starts a pass anew.
    std::uint32_t* Layer(int t, std::size_t count)
    {
        if (t == 0)
            block_ = used_ = 0;
        while (block_ < blocks_.size() && used_ + count > sizes_[block_]) {
            ++block_;
            used_ = 0;
        }
        if (block_ == blocks_.size()) {
            sizes_.push_back(std::max(count, BlockEntries));
            blocks_.emplace_back(sizes_.back() * sizeof(std::uint32_t));
        }
        std::uint32_t* layer = reinterpret_cast<std::uint32_t*>(blocks_[block_].Bytes()) + used_;
        used_ += count;
        layers_[static_cast<std::size_t>(t)] = layer;
        return layer;
    }

    const std::uint32_t* At(int t) const { return layers_[static_cast<std::size_t>(t)]; }

    std::size_t Bytes() const
    {
        std::size_t entries = 0;
        for (std::size_t size : sizes_)
            entries += size;
        return entries * sizeof(std::uint32_t);
    }

private:
    static constexpr std::size_t BlockEntries = std::size_t{1} << 20;

    std::vector<TLargeBlock> blocks_;
    std::vector<std::size_t> sizes_;
    std::size_t block_ = 0, used_ = 0;
    std::vector<std::uint32_t*> layers_;
};

}  // namespace frontier
