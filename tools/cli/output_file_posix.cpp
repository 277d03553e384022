// SPDX-License-Identifier: MIT
// Writing a file whole on POSIX systems.
#include "cli/output_file.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Replaces a file in one step: the bytes go into a new file beside the target, are flushed to
// disk, and only then take the target's name by rename, so a reader sees the old content or the
// new. Each failing call leaves its cause in errno, which must be read before another call changes
// it. The identity functions give a device and inode pair that is equal for two names of one file.
std::string Reason(int error) { return std::system_category().message(error); }

// The name the file really has: a symbolic link followed to its end.
std::string Resolved(const std::string& fileName)
{
    char resolved[PATH_MAX];
    return ::realpath(fileName.c_str(), resolved) != nullptr ? std::string(resolved) : fileName;
}

// Creates a new file in the folder of `target` under a name no other file
// has; its descriptor, or -1 with errno set.
int CreateBeside(const std::string& target, std::string& name)
{
    static std::atomic<unsigned> count{0};
    const std::size_t slash = target.rfind('/');
    // The slash stays in, so "out/a.png" gives "out/" and "a.png" gives "", the current folder;
    // rename needs both names on one file system.
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + ".lorvane-" + std::to_string(::getpid()) + "-" + std::to_string(count++) + ".part";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        // A write may take less than it was given: of 10 bytes with 4 written, the last 6 go round
        // again.
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::optional<TFileIdentity> IdentityOf(const std::string& fileName)
{
    struct stat info {};
    if (::stat(fileName.c_str(), &info) != 0)
        return std::nullopt;
    return TFileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::optional<TFileIdentity> IdentityOfStandardInput()
{
    struct stat info {};
    if (::fstat(STDIN_FILENO, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return TFileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::string WriteFileWhole(const std::string& fileName, std::span<const std::uint8_t> bytes)
{
    const std::string target = Resolved(fileName);
    struct stat info {};
    // Rename would put a plain file in place of a device or pipe, so those are turned down; a name
    // that does not exist yet passes.
    if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return S_ISDIR(info.st_mode) ? Reason(EISDIR) : "Not a regular file";

    std::string part;
    const int fd = CreateBeside(target, part);
    if (fd < 0)
        return Reason(errno);
    bool whole = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Kept now, since close and unlink may overwrite errno; it means something only when `whole`
    // is false.
    int error = errno;
    if (::close(fd) != 0 && whole) {
        whole = false;
        error = errno;
    }
    if (whole && ::rename(part.c_str(), target.c_str()) == 0)
        return "";
    if (whole)
        error = errno;
    ::unlink(part.c_str());
    return Reason(error);
}
