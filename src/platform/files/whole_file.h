// SPDX-License-Identifier: MIT
// Reading files: the one way the program and the tools read them, so that
// what counts as unreadable is decided in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

// The most ReadWholeFile reads: the largest picture's pixels, with room for
// headers, palette and gaps.
inline constexpr std::size_t MaxWholeFileSize = (std::size_t{1} << 30) + (std::size_t{1} << 20);

// A whole file, read once into memory that is not cleared first. Data holds
// Capacity bytes, of which the first Size are the file's.
struct TFileBytes {
    std::unique_ptr<std::uint8_t[]> Data;
    std::size_t Size = 0;
    std::size_t Capacity = 0;
    std::span<const std::uint8_t> View() const { return {Data.get(), Size}; }
};

// A regular file open for reading. Opening never blocks and refuses anything
// that is not a regular file (a directory, a pipe, a device), since reading
// one could wait forever or never end. Others may read the file meanwhile but
// not write it, where the system lets us say so.
class TInputFile {
public:
    // Opens the file read-only under the name exactly as given. Throws
    // EFileOpenError.
    explicit TInputFile(const std::string& fileName);
    ~TInputFile();
    TInputFile(const TInputFile&) = delete;
    TInputFile& operator=(const TInputFile&) = delete;

    // The size the file had when it was opened.
    std::uint64_t SizeWhenOpened() const { return size_; }

    // Up to `size` bytes from where the last read ended, as many as the
    // system gives at once; 0 only at the end of the file. Throws
    // EStreamReadError when the system cannot read.
    std::size_t Read(std::uint8_t* data, std::size_t size);

private:
    std::intptr_t handle_ = 0;
    std::uint64_t size_ = 0;
};

// Reads what is left of the file into `bytes`, up to the size it had when it
// was opened and at most maxBytes: a file that grows meanwhile reads as it
// was, one that shrinks reads short. The memory `bytes` holds is used again
// when there is enough of it and replaced by just enough otherwise, so a
// caller that keeps `bytes` between files allocates only for a larger one.
void ReadToEnd(TInputFile& file, TFileBytes& bytes, std::size_t maxBytes = MaxWholeFileSize);

// Opens the file read-only under the name exactly as given and reads at most
// MaxWholeFileSize bytes of it. Throws EFileOpenError when it cannot be
// opened or is no regular file, EStreamReadError when it cannot be read.
TFileBytes ReadWholeFile(const std::string& fileName);

// The same, reading at most maxBytes. A caller that must refuse a longer
// file asks for one byte more and looks at the size it got.
TFileBytes ReadWholeFile(const std::string& fileName, std::size_t maxBytes);

// Standard input as the bytes it holds, with no line-end translation, for
// tools that read it with the standard streams.
void ReadStandardInputAsBytes();

// Whether the program was started with its standard input closed, so that
// reading it fails for that reason and no other.
bool StandardInputClosed();
