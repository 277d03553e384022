// SPDX-License-Identifier: MIT
#include "whole_file.h"

#include <algorithm>

TFileBytes ReadToEnd(TInputFile& file, std::size_t maxBytes)
{
    // Sized once from the file as it was opened: a file that grows meanwhile
    // can neither make us allocate more nor read past what was there.
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(file.SizeWhenOpened(), maxBytes));
    TFileBytes bytes;
    bytes.Data = std::make_unique_for_overwrite<std::uint8_t[]>(wanted);
    while (bytes.Size < wanted) {
        const std::size_t got = file.Read(bytes.Data.get() + bytes.Size, wanted - bytes.Size);
        if (got == 0)
            break;  // cut short since it was opened
        bytes.Size += got;
    }
    return bytes;
}

TFileBytes ReadWholeFile(const std::string& fileName) { return ReadWholeFile(fileName, MaxWholeFileSize); }

TFileBytes ReadWholeFile(const std::string& fileName, std::size_t maxBytes)
{
    TInputFile file(fileName);
    return ReadToEnd(file, maxBytes);
}
