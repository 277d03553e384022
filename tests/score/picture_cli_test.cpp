// SPDX-License-Identifier: MIT
// lorvane-score --picture: where the pictures go, and what it refuses.
#include "board_picture.h"
#include "bmp_reader.h"
#include "score.h"
#include "../support/png_pixels.h"
#include "score_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t Orange = 0xFFEB9C0Au;

class ScorePicture : public ScoreRun {
protected:
    void SetUp() override
    {
        fs::create_directories(dir_ / "shots");
        fs::create_directories(dir_ / "a");
    }

    const fs::path& dir_ = folder_.Path();
};

TEST_F(ScorePicture, OneFileOneNamedPicture)
{
    const std::string route = Write("a/example.txt", Example);
    ASSERT_EQ(Run({"--picture", Path("example.png"), route}), ScoreExitOk) << err_;
    EXPECT_EQ(out_, route + ": 18\n");
    const TPngPixels picture = ReadPngPixels(Path("example.png"));
    ASSERT_EQ(picture.Width, 455);
    ASSERT_EQ(picture.Height, 452);
    // The start point, g7 and f7, and the clean board far from the route.
    for (const auto& [x, y] : {std::pair{233, 233}, std::pair{227, 227}, std::pair{227, 196}})
        EXPECT_EQ(picture.Pixels[static_cast<std::size_t>(y * 455 + x)], Orange) << x << "," << y;
    const TBitmapPixels board = DecodeBitmap(StoredBoardPicture());
    EXPECT_EQ(picture.Pixels[0], board.Pixels[0]);

    // Standard input, and the option joined to its value; an empty route
    // leaves the board as it is.
    ASSERT_EQ(Run({"--picture=" + Path("empty.png")}, "\n"), ScoreExitOk) << err_;
    EXPECT_EQ(out_, "-: 0\n");
    EXPECT_EQ(ReadPngPixels(Path("empty.png")).Pixels, board.Pixels);
}

TEST_F(ScorePicture, DirectoryTakesOnePicturePerFileNamedAfterIt)
{
    const std::string example = Write("a/example.txt", Example);
    const std::string house = Write("house", "g7");
    const std::string dotted = Write("a/v1.2.route", "g7, f7, g7");
    ASSERT_EQ(Run({"--picture", Path("shots"), example, house, dotted}), ScoreExitOk) << err_;
    EXPECT_EQ(out_, example + ": 18\n" + house + ": 0\n" + dotted + ": 1\n");
    std::vector<std::string> written;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_ / "shots"))
        written.push_back(entry.path().filename().string());
    std::ranges::sort(written);
    EXPECT_EQ(written, (std::vector<std::string>{"example.png", "house.png", "v1.2.png"}));
    EXPECT_NE(ReadPngPixels(Path("shots/example.png")).Pixels, ReadPngPixels(Path("shots/house.png")).Pixels);

    // One FILE and a directory: the directory still names the picture.
    ASSERT_EQ(Run({"--picture", Path("a"), house}), ScoreExitOk) << err_;
    EXPECT_TRUE(fs::is_regular_file(dir_ / "a" / "house.png"));
}

TEST_F(ScorePicture, RefusalsAndFailures)
{
    const std::string example = Write("a/example.txt", Example);
    const std::string other = Write("example", "g7");
    const std::string shots = Path("shots");
    const std::string missing = Path("no/such/dir/x.png");
    const auto refused = [](const std::string& why) {
        return "lorvane-score: " + why + "\nTry 'lorvane-score --help' for more information.\n";
    };
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {{"--picture"}, 2, "", refused("option '--picture' needs a file or directory name")},
        {{"--picture=", example}, 2, "", refused("option '--picture' needs a file or directory name")},
        {{"--picture", Path("x.png"), "--picture", Path("y.png"), example}, 2, "",
            refused("option '--picture' may be given only once")},
        {{"--picture", Path("x.png"), example, other}, 2, "",
            refused("option '--picture' needs a directory when more than one FILE is given")},
        {{"--picture", shots}, 2, "",
            refused("option '--picture' needs a file name, not a directory, for standard input")},
        {{"--picture", shots, example, "-"}, 2, "",
            refused("option '--picture' needs a file name, not a directory, for standard input")},
        {{"--picture", shots, Path("a") + "/"}, 2, "",
            refused("option '--picture' cannot name a picture after '" + Path("a") + "/'")},
        {{"--picture", shots, example, other}, 2, "",
            refused("option '--picture': '" + example + "' and '" + other + "' would both be drawn to '" +
                    (fs::path(shots) / "example.png").string() + "'")},
        {{"--picture", missing, example}, 2, "",
            "lorvane-score: " + missing + ": " + std::strerror(ENOENT) + "\n"},
        {{"--picture", shots, Path("unreadable"), example}, 2, example + ": 18\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(Run(c.args), c.status);
        EXPECT_EQ(out_, c.out);
        if (c.err.empty())
            EXPECT_NE(err_, "");
        else
            EXPECT_EQ(err_, c.err);
    }
    // Nothing is drawn for a FILE that could not be read, nor when refused.
    EXPECT_FALSE(fs::exists(dir_ / "shots" / "unreadable.png"));
    EXPECT_FALSE(fs::exists(dir_ / "x.png"));
    EXPECT_TRUE(fs::exists(dir_ / "shots" / "example.png"));
}

}  // namespace
