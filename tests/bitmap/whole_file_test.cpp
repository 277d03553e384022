// SPDX-License-Identifier: MIT
#include "platform/files/errors.h"
#include "platform/files/whole_file.h"
#include "../support/test_folder.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using TBytes = std::vector<std::uint8_t>;

TBytes Bytes(const TFileBytes& file) { return {file.View().begin(), file.View().end()}; }

TBytes ReadRest(TInputFile& file)
{
    TFileBytes bytes;
    ReadToEnd(file, bytes);
    return Bytes(bytes);
}

TBytes Pattern(std::size_t size)
{
    TBytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return bytes;
}

// How ReadWholeFile refused a name: the error box's text and the reason a tool shows.
struct TRefusal {
    std::string What;
    std::string Reason;
};

TRefusal Refusal(const std::string& name)
{
    try {
        ReadWholeFile(name);
    } catch (const EFileOpenError& error) {
        return {error.what(), error.Reason()};
    }
    return {"read", ""};
}

class WholeFile : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const TBytes& bytes) const
    {
        const std::string path = (folder_.Path() / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    TTestFolder folder_{"lorvane-files-"};
};

TEST_F(WholeFile, ReadsEveryByte)
{
    for (const std::size_t size : {0, 1, 255, 1 << 16, (1 << 20) + 3}) {
        SCOPED_TRACE(size);
        const TBytes bytes = Pattern(size);
        EXPECT_EQ(Bytes(ReadWholeFile(Write("file.bin", bytes))), bytes);
    }
}

TEST_F(WholeFile, ReadsNoMoreThanTheCap)
{
    const TBytes bytes = Pattern(100);
    const std::string path = Write("file.bin", bytes);
    const struct {
        std::size_t Cap;
        std::size_t Size;
    } cases[] = {{0, 0}, {1, 1}, {99, 99}, {100, 100}, {101, 100}, {MaxWholeFileSize, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Cap);
        EXPECT_EQ(Bytes(ReadWholeFile(path, c.Cap)), TBytes(bytes.begin(), bytes.begin() + c.Size));
    }
}

// A caller that keeps its buffer between files allocates only for a larger
// one; whatever the buffer held before, it gives exactly the new file's bytes.
TEST_F(WholeFile, ReadToEndUsesTheBufferAgain)
{
    TFileBytes buffer;
    const struct {
        const char* Name;
        std::size_t FileSize;
        std::size_t MaxBytes;
        std::size_t Size;
        std::size_t Capacity;
        bool KeepsMemory;
    } cases[] = {
        {"the first file", 5000, MaxWholeFileSize, 5000, 5000, false},
        {"a smaller file", 300, MaxWholeFileSize, 300, 5000, true},
        {"an empty file", 0, MaxWholeFileSize, 0, 5000, true},
        {"a file as large as the buffer", 5000, MaxWholeFileSize, 5000, 5000, true},
        {"a larger file", 8000, MaxWholeFileSize, 8000, 8000, false},
        {"a larger file, capped", 20000, 6000, 6000, 8000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::uint8_t* before = buffer.Data.get();
        const TBytes bytes = Pattern(c.FileSize);
        TInputFile file(Write("file.bin", bytes));
        ReadToEnd(file, buffer, c.MaxBytes);
        EXPECT_EQ(Bytes(buffer), TBytes(bytes.begin(), bytes.begin() + c.Size));
        EXPECT_EQ(buffer.Capacity, c.Capacity);
        // A new block may land where the old one was, so only keeping is checked.
        if (c.KeepsMemory) {
            EXPECT_EQ(buffer.Data.get(), before);
        }
    }
}

TEST_F(WholeFile, RefusesWhatCannotBeOpened)
{
    std::filesystem::create_directory(folder_.Path() / "folder");
    for (const std::string& name :
        {(folder_.Path() / "missing.bin").string(), (folder_.Path() / "folder").string(), std::string()}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Refusal(name).What, "Cannot open file " + name);
    }
}

#ifndef _WIN32
// The system's words, which lorvane-score shows after the file's name.
TEST_F(WholeFile, ReasonsInTheSystemsWords)
{
    std::filesystem::create_directory(folder_.Path() / "folder");
    const struct {
        std::string Name;
        std::string Reason;
    } cases[] = {
        {(folder_.Path() / "missing.bin").string(), "No such file or directory"},
        {(folder_.Path() / "folder").string(), "Is a directory"}, {"/dev/null", "Not a regular file"},
        {"/dev/zero", "Not a regular file"},  // read, it would never end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRefusal refusal = Refusal(c.Name);
        EXPECT_EQ(refusal.What, "Cannot open file " + c.Name);
        EXPECT_EQ(refusal.Reason, c.Reason);
    }
}

// Opening a named pipe for reading waits for a writer unless told not to.
// Should it wait, the test opens the pipe for writing itself to end the wait.
TEST_F(WholeFile, RefusesANamedPipeWithoutWaiting)
{
    const std::string pipe = (folder_.Path() / "kucica.bmp").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto refusal = std::async(std::launch::async, [&pipe] { return Refusal(pipe); });
    if (refusal.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "opening the pipe waited for a writer";
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    const TRefusal got = refusal.get();
    EXPECT_EQ(got.What, "Cannot open file " + pipe);
    EXPECT_EQ(got.Reason, "Not a regular file");
}

// A file that another program cuts or lengthens after we opened it reads as
// far as it goes, never past what it held when it was opened.
TEST_F(WholeFile, AFileThatChangesWhileItIsRead)
{
    const TBytes bytes = Pattern(70000);
    const struct {
        const char* Name;
        std::uintmax_t NewSize;
        std::size_t Read;
    } cases[] = {
        {"cut to nothing", 0, 0},
        {"cut in half", 35000, 35000},
        {"cut by one byte", 69999, 69999},
        {"lengthened", 140000, 70000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = Write("changing.bin", bytes);
        TInputFile file(path);
        std::filesystem::resize_file(path, c.NewSize);
        EXPECT_EQ(ReadRest(file), TBytes(bytes.begin(), bytes.begin() + c.Read));
    }

    // Cut between two reads.
    const std::string path = Write("changing.bin", bytes);
    TInputFile file(path);
    std::uint8_t first[1000];
    ASSERT_EQ(file.Read(first, sizeof first), sizeof first);
    std::filesystem::resize_file(path, 500);
    EXPECT_EQ(ReadRest(file).size(), 0u);
    EXPECT_EQ(file.Read(first, sizeof first), 0u);
}
#else
// Devices are no files to read whole: NUL would read empty, CON would wait
// (or, with no console, cannot be opened at all).
TEST_F(WholeFile, RefusesDevices)
{
    EXPECT_EQ(Refusal("NUL").What, "Cannot open file NUL");
    EXPECT_EQ(Refusal("NUL").Reason, "Not a regular file");
    EXPECT_EQ(Refusal("CON").What, "Cannot open file CON");
}

// Nobody may write the file while we read it.
TEST_F(WholeFile, AFileCannotBeWrittenWhileItIsRead)
{
    const std::string path = Write("locked.bin", Pattern(100));
    TInputFile file(path);
    EXPECT_FALSE(std::ofstream(path, std::ios::binary | std::ios::app));
    EXPECT_TRUE(std::ifstream(path, std::ios::binary));
    EXPECT_EQ(ReadRest(file).size(), 100u);
}
#endif

}  // namespace
