// SPDX-License-Identifier: MIT
// Writing a file whole on Windows.
#include "cli/output_file.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>

#include <windows.h>

namespace {

// The system's own sentence for an error code.
std::string Reason(DWORD error) { return std::system_category().message(static_cast<int>(error)); }

// Goes through u8string because a path made from a plain std::string would be read in the system's
// code page, not as UTF-8.
std::filesystem::path PathOf(const std::string& utf8) { return std::u8string(utf8.begin(), utf8.end()); }

bool WriteAll(HANDLE file, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        // WriteFile takes a 32-bit count, so larger data goes in pieces of at most 1 << 30 bytes:
        // 2.5 GiB takes three calls if each writes its piece in full.
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), std::size_t{1} << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), piece, &written, nullptr) || written == 0)
            return false;
        bytes = bytes.subspan(written);
    }
    return true;
}

// Leaves the handle open, since closing it is up to the caller; a pipe or a console has no
// identity.
std::optional<TFileIdentity> IdentityOfHandle(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info))
        return std::nullopt;
    // The two 32-bit halves of the index make one number: high 1 and low 5 give 4294967301.
    return TFileIdentity{
        info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace

std::optional<TFileIdentity> IdentityOf(const std::string& fileName)
{
    // Access 0 is enough to ask for a file's information, and FILE_FLAG_BACKUP_SEMANTICS lets
    // directories be opened too.
    const HANDLE file =
        ::CreateFileW(PathOf(fileName).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const std::optional<TFileIdentity> identity = IdentityOfHandle(file);
    ::CloseHandle(file);
    return identity;
}

std::optional<TFileIdentity> IdentityOfStandardInput() { return IdentityOfHandle(::GetStdHandle(STD_INPUT_HANDLE)); }

std::string WriteFileWhole(const std::string& fileName, std::span<const std::uint8_t> bytes)
{
    static std::atomic<unsigned> count{0};
    const std::filesystem::path target = PathOf(fileName);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return Reason(ERROR_DIRECTORY);

    HANDLE file = INVALID_HANDLE_VALUE;
    std::filesystem::path part;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        part = target.parent_path() /
               (".lorvane-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(count++) + ".part");
        // CREATE_NEW fails on a name already taken, which leads to the next count; any other error
        // ends the attempts.
        file = ::CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
            return Reason(::GetLastError());
    }
    if (file == INVALID_HANDLE_VALUE)
        return Reason(::GetLastError());
    bool whole = WriteAll(file, bytes) && ::FlushFileBuffers(file);
    // Read before CloseHandle can change it. The handle was opened with no sharing, so it must be
    // closed before the file can be moved or deleted.
    DWORD error = ::GetLastError();
    ::CloseHandle(file);
    if (whole && ::MoveFileExW(part.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return "";
    if (whole)
        error = ::GetLastError();
    ::DeleteFileW(part.c_str());
    return Reason(error);
}
