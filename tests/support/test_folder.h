// SPDX-License-Identifier: MIT
// A fresh folder of the test's own under the system's temporary folder,
// removed with everything in it when it ends. A test that names its files as
// the program does, relative to the current folder, works in it: the
// previous current folder comes back first.
#pragma once

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

class TTestFolder {
public:
    explicit TTestFolder(const std::string& prefix)
        : path_(std::filesystem::temp_directory_path() / (prefix + UniqueName()))
    {
        std::filesystem::create_directories(path_);
    }

    ~TTestFolder()
    {
        std::error_code ignored;
        if (!previous_.empty())
            std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }

    TTestFolder(const TTestFolder&) = delete;
    TTestFolder& operator=(const TTestFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // The folder is the current one until it ends.
    void WorkIn()
    {
        if (previous_.empty())
            previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }

private:
    // Tests of several programs run at once; each folder needs a name no
    // other takes, in this process or another.
    static std::string UniqueName()
    {
        std::random_device random;
        return std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
               std::to_string(random());
    }

    std::filesystem::path previous_;
    std::filesystem::path path_;
};
