// Reading a whole file into memory: the one way the program and the tools
// read files, so that what counts as unreadable is decided in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

// A whole file, read once into memory that is not cleared first.
struct TFileBytes {
    std::unique_ptr<std::uint8_t[]> Data;
    std::size_t Size = 0;
    std::span<const std::uint8_t> View() const { return {Data.get(), Size}; }
};

// Opens the file read-only under the name exactly as given and reads it.
// Throws EFileOpenError when it cannot be opened or is no regular file.
TFileBytes ReadWholeFile(const std::string& fileName);
