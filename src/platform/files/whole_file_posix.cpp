// SPDX-License-Identifier: MIT
// Opening and reading a file on POSIX systems.
#include "platform/files/whole_file.h"

#include "platform/files/errors.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Reason(int error) { return std::system_category().message(error); }

// Some systems refuse or split a single read of 2 GiB or more.
constexpr std::size_t MaxReadChunk = std::size_t{1} << 30;

}  // namespace

TInputFile::TInputFile(const std::string& fileName)
{
    // Without O_NONBLOCK, opening a named pipe waits until someone writes to
    // it; for the regular files we keep, the flag changes nothing.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw EFileOpenError(fileName, Reason(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        throw EFileOpenError(fileName, Reason(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw EFileOpenError(fileName, S_ISDIR(info.st_mode) ? Reason(EISDIR) : "Not a regular file");
    }
    handle_ = fd;
    size_ = static_cast<std::uint64_t>(info.st_size);
}

TInputFile::~TInputFile() { ::close(static_cast<int>(handle_)); }

std::size_t TInputFile::Read(std::uint8_t* data, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(handle_), data, std::min(size, MaxReadChunk));
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw EStreamReadError(Reason(errno));
    }
}

void ReadStandardInputAsBytes()
{
    // POSIX streams never translate line ends.
}

bool StandardInputClosed() { return ::fcntl(STDIN_FILENO, F_GETFD) == -1 && errno == EBADF; }
