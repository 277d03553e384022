// SPDX-License-Identifier: MIT
// A folder where writing a picture fails as on a full disk: a small tmpfs
// mounted over it where the system lets the test mount one (as root on
// Linux), otherwise a limit on the size of the files the test's own process
// writes, which fails the write that passes it. Either way, files written
// before Fill() are whole.
#pragma once

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <system_error>

#include <sys/resource.h>
#ifdef __linux__
#include <sys/mount.h>
#endif

class TFullFolder {
public:
    explicit TFullFolder(std::filesystem::path path) : path_(std::move(path))
    {
        std::filesystem::create_directories(path_);
#ifdef __linux__
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=16k") == 0;
#endif
    }

    ~TFullFolder()
    {
        Empty();
#ifdef __linux__
        if (mounted_)
            ::umount2(path_.c_str(), MNT_DETACH);
#endif
    }

    TFullFolder(const TFullFolder&) = delete;
    TFullFolder& operator=(const TFullFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // From here on, a write of more than a few kilobytes fails.
    void Fill()
    {
        if (mounted_ || limited_)
            return;
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit small = saved_;
        small.rlim_cur = 16 * 1024;
        std::signal(SIGXFSZ, SIG_IGN);
        limited_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }

    // Writes as before.
    void Empty()
    {
        if (limited_)
            ::setrlimit(RLIMIT_FSIZE, &saved_);
        limited_ = false;
    }

    // What the system says of the write that fails.
    std::string Reason() const { return std::system_category().message(mounted_ ? ENOSPC : EFBIG); }

private:
    std::filesystem::path path_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit saved_{};
};
