// SPDX-License-Identifier: MIT
// Windows: the file is opened read-only under the name as given, letting
// others read it but not write it while we do.
#include "whole_file.h"

#include "errors.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>

namespace {

// The largest picture's pixels, with room for headers, palette and gaps.
constexpr std::uint64_t MaxFileSize = (std::uint64_t{1} << 30) + (std::uint64_t{1} << 20);

class TFileHandle {
public:
    explicit TFileHandle(HANDLE handle) : handle_(handle) {}
    ~TFileHandle() { CloseHandle(handle_); }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

TFileBytes ReadWholeFile(const std::string& fileName)
{
    // A directory cannot be opened this way, so it fails here like a missing file.
    const HANDLE handle = CreateFileA(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw EFileOpenError(fileName);
    const TFileHandle file(handle);
    LARGE_INTEGER size;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size))
        throw EFileOpenError(fileName);

    TFileBytes bytes;
    const std::size_t wanted =
        static_cast<std::size_t>(std::min(static_cast<std::uint64_t>(size.QuadPart), MaxFileSize));
    bytes.Data = std::make_unique_for_overwrite<std::uint8_t[]>(wanted);
    // A file cut since it was measured reads short.
    while (bytes.Size < wanted) {
        DWORD got = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wanted - bytes.Size, 1u << 24));
        if (!ReadFile(handle, bytes.Data.get() + bytes.Size, chunk, &got, nullptr) || got == 0)
            break;
        bytes.Size += got;
    }
    return bytes;
}
