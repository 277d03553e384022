// SPDX-License-Identifier: MIT
// Opening and reading a file on Windows.
#include "platform/files/whole_file.h"

#include "platform/files/errors.h"

#include <algorithm>

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>

namespace {

// The system's own sentence for an error code, without its final ".\r\n".
std::string Reason(DWORD error)
{
    char* text = nullptr;
    const DWORD length =
        ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason = length > 0 ? std::string(text, length) : "Error " + std::to_string(error);
    ::LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    return reason;
}

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// ReadFile counts in 32 bits.
constexpr std::size_t MaxReadChunk = std::size_t{1} << 30;

}  // namespace

TInputFile::TInputFile(const std::string& fileName)
{
    // Others may go on reading the file, but nobody may write it while we
    // read. A directory cannot be opened this way at all.
    const HANDLE file = ::CreateFileA(
        fileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw EFileOpenError(fileName, Reason(::GetLastError()));
    // Devices (CON, NUL, COM1) and pipes could wait forever or never end.
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        ::CloseHandle(file);
        throw EFileOpenError(fileName, "Not a regular file");
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(file);
        throw EFileOpenError(fileName, Reason(error));
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    size_ = static_cast<std::uint64_t>(size.QuadPart);
}

TInputFile::~TInputFile() { ::CloseHandle(Handle(handle_)); }

std::size_t TInputFile::Read(std::uint8_t* data, std::size_t size)
{
    DWORD got = 0;
    const auto chunk = static_cast<DWORD>(std::min(size, MaxReadChunk));
    if (!::ReadFile(Handle(handle_), data, chunk, &got, nullptr))
        throw EStreamReadError(Reason(::GetLastError()));
    return got;
}

void ReadStandardInputAsBytes()
{
    // In text mode a 0x1A would end the input and "\r\n" would lose its "\r".
    ::_setmode(::_fileno(stdin), _O_BINARY);
}

bool StandardInputClosed()
{
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    return input == nullptr || input == INVALID_HANDLE_VALUE;
}
