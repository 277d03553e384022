// SPDX-License-Identifier: MIT
#include "platform/files/whole_file.h"

#include <algorithm>

void ReadToEnd(TInputFile& file, TFileBytes& bytes, std::size_t maxBytes)
{
    // Sized once from the file as it was opened: a file that grows meanwhile
    // can neither make us allocate more nor read past what was there.
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(file.SizeWhenOpened(), maxBytes));
    bytes.Size = 0;
    if (bytes.Capacity < wanted) {
        // The old memory goes first, so that the two are never held at once.
        bytes.Data.reset();
        bytes.Capacity = 0;
        // Left uncleared, as make_unique_for_overwrite would leave it; not every
        // standard library we build with has that yet.
        bytes.Data.reset(new std::uint8_t[wanted]);
        bytes.Capacity = wanted;
    }
    while (bytes.Size < wanted) {
        const std::size_t got = file.Read(bytes.Data.get() + bytes.Size, wanted - bytes.Size);
        if (got == 0)
            break;  // cut short since it was opened
        bytes.Size += got;
    }
}

TFileBytes ReadWholeFile(const std::string& fileName) { return ReadWholeFile(fileName, MaxWholeFileSize); }

TFileBytes ReadWholeFile(const std::string& fileName, std::size_t maxBytes)
{
    TInputFile file(fileName);
    TFileBytes bytes;
    ReadToEnd(file, bytes, maxBytes);
    return bytes;
}
