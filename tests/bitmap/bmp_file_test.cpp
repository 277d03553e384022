// SPDX-License-Identifier: MIT
// Reading a picture by the name the program passes: names that open nothing,
// files that cannot be read, and files that are no plain file or that change.
#include "bmp_test_file.h"

#include "platform/files/whole_file.h"
#include "../support/test_folder.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// ReadBitmapFile works in a fresh directory that it takes for the current one,
// so that names are relative as the program passes them.
class ReadBitmapFileTest : public ::testing::Test {
protected:
    void SetUp() override { folder_.WorkIn(); }

    static void Write(const std::string& name, const TBytes& bytes)
    {
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    static TOutcome Read(const std::string& name)
    {
        try {
            TBitmapPixels picture = ReadBitmapFile(name);
            return Gives(picture.Width, picture.Height, std::move(picture.Pixels));
        } catch (const EPlatformError& error) {
            return Fails(error.Message());
        }
    }

    TTestFolder folder_{"lorvane-bmp-"};
};

TEST_F(ReadBitmapFileTest, Outcomes)
{
    Write("board.bmp", TBmpFile{}.Bytes());
    Write("empty.bmp", {});
    Write("short.bmp", Cut(TBmpFile{}.Bytes(), 13));
    std::filesystem::create_directory("pictures");

    const struct {
        std::string Name;
        TOutcome Expected;
    } cases[] = {
        {"board.bmp", Gives(2, 2, DefaultPicture)},
        {"./board.bmp", Gives(2, 2, DefaultPicture)},
        {(folder_.Path() / "board.bmp").string(), Gives(2, 2, DefaultPicture)},
        {"kucica.bmp", Fails("Cannot open file kucica.bmp")},
        {"./pictures/../kucica.bmp", Fails("Cannot open file ./pictures/../kucica.bmp")},
        {"", Fails("Cannot open file ")},
        {"pictures", Fails("Cannot open file pictures")},
        {"pictures/", Fails("Cannot open file pictures/")},
        {"empty.bmp", Fails(StreamRead)},
        {"short.bmp", Fails(StreamRead)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ExpectOutcome(Read(c.Name), c.Expected);
    }
}

TEST_F(ReadBitmapFileTest, UnreadableFile)
{
    Write("locked.bmp", TBmpFile{}.Bytes());
    std::filesystem::permissions("locked.bmp", std::filesystem::perms::none);
    const bool readable = static_cast<bool>(std::ifstream("locked.bmp"));
    if (!readable)
        ExpectOutcome(Read("locked.bmp"), Fails("Cannot open file locked.bmp"));
    // Windows keeps a read-only file from being removed with its directory.
    std::filesystem::permissions("locked.bmp", std::filesystem::perms::owner_all);
    if (readable)
        GTEST_SKIP() << "permissions do not stop this user from reading";
}

#ifndef _WIN32
// "Calc" must not hang on a picture that is a named pipe, nor read a device
// forever. Should opening the pipe wait, the test writes to it to end the wait.
TEST_F(ReadBitmapFileTest, PipesAndDevicesAreRefused)
{
    ASSERT_EQ(::mkfifo("kucica.bmp", 0600), 0);
    auto outcome = std::async(std::launch::async, [] { return Read("kucica.bmp"); });
    if (outcome.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "opening the pipe waited for a writer";
        const int writer = ::open("kucica.bmp", O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    ExpectOutcome(outcome.get(), Fails("Cannot open file kucica.bmp"));
    ExpectOutcome(Read("/dev/zero"), Fails("Cannot open file /dev/zero"));
}

TBytes Bytes(const TFileBytes& file) { return {file.View().begin(), file.View().end()}; }

// A picture another program cuts or lengthens after it was opened gives a
// loader's error or the whole picture, never a crash.
TEST_F(ReadBitmapFileTest, APictureThatChangesWhileItIsRead)
{
    const TBytes picture = TBmpFile{}.Bytes();
    const struct {
        const char* Name;
        std::uintmax_t NewSize;
        TOutcome Expected;
    } cases[] = {
        {"cut to nothing", 0, Fails(StreamRead)},
        {"cut inside the header", 30, Fails(StreamRead)},
        {"cut inside the pixels", picture.size() - 5, Fails(StreamRead)},
        {"lengthened", picture.size() * 4, Gives(2, 2, DefaultPicture)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Write("kucica.bmp", picture);
        TInputFile file("kucica.bmp");
        std::filesystem::resize_file("kucica.bmp", c.NewSize);
        TFileBytes rest;
        ReadToEnd(file, rest);
        ExpectOutcome(Decode(Bytes(rest)), c.Expected);
    }
}
#endif

}  // namespace
