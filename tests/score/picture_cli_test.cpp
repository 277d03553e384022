// SPDX-License-Identifier: MIT
// lorvane-score --picture: where the pictures go, and what it refuses.
#include "artwork/board_picture.h"
#include "platform/bmp/bmp_reader.h"
#include "score/score.h"
#include "../support/png_pixels.h"
#ifndef _WIN32
#include "../support/full_folder.h"
#endif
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

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// Runs the scorer with --picture on route files in the test's folder and checks the exit status,
// both output streams and the files left behind. The first three tests go through Run, which
// leaves the output in out_ and err_; the last one starts the built program through the shell, for
// real redirections, links and a full disk. Pictures are decoded again and compared as pixels,
// this constant being a route pixel as 0xAARRGGBB.
constexpr std::uint32_t Orange = 0xFFEB9C0Au;

class ScorePicture : public ScoreRun {
protected:
    void SetUp() override
    {
        fs::create_directories(dir_ / "shots");
        fs::create_directories(dir_ / "a");
    }

    // Bound to the base class's folder_, which is constructed before this member.
    const fs::path& dir_ = folder_.Path();
};

TEST_F(ScorePicture, OneFileOneNamedPicture)
{
    const std::string route = Write("a/example.txt", Example);
    ASSERT_EQ(Run({"--picture", Path("example.png"), route}), ScoreExitOk) << err_;
    EXPECT_EQ(out_, route + ": 18\n");
    // Pixels are found as y * 455 + x, so the size is asserted before any is read: f7 at (227,
    // 196) is entry 196 * 455 + 227 = 89407.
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
    // Standard input is reported under the name "-". Its single line break is an empty route,
    // which scores 0 and is no error.
    EXPECT_EQ(out_, "-: 0\n");
    EXPECT_EQ(ReadPngPixels(Path("empty.png")).Pixels, board.Pixels);
}

TEST_F(ScorePicture, DirectoryTakesOnePicturePerFileNamedAfterIt)
{
    const std::string example = Write("a/example.txt", Example);
    const std::string house = Write("house", "g7");
    // Only the last extension gives way to .png, so "v1.2.route" becomes "v1.2.png"; "house" has
    // none and simply gains it.
    const std::string dotted = Write("a/v1.2.route", "g7, f7, g7");
    ASSERT_EQ(Run({"--picture", Path("shots"), example, house, dotted}), ScoreExitOk) << err_;
    EXPECT_EQ(out_, example + ": 18\n" + house + ": 0\n" + dotted + ": 1\n");
    std::vector<std::string> written;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_ / "shots"))
        written.push_back(entry.path().filename().string());
    // A directory is listed in no particular order.
    std::ranges::sort(written);
    EXPECT_EQ(written, (std::vector<std::string>{"example.png", "house.png", "v1.2.png"}));
    // Different routes have to give different pictures, which shows that the files are not all
    // drawn from one route.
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
    // A refused command line is followed by the help hint. A failure while working, such as a
    // missing folder, has a message without it, so those rows spell out their text.
    const auto refused = [](const std::string& why) {
        return "lorvane-score: " + why + "\nTry 'lorvane-score --help' for more information.\n";
    };
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    };
    // "a/example.txt" and "example" share the stem "example", so both would become example.png and
    // the run is refused. A name ending in "/" has no file name to take a stem from. In the last
    // row "unreadable" was never written: the run fails with status 2, but the other FILE is still
    // scored and drawn.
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
        {{"--picture", missing, example}, 2, "", "lorvane-score: " + missing + ": " + std::strerror(ENOENT) + "\n"},
        {{"--picture", shots, Path("unreadable"), example}, 2, example + ": 18\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(Run(c.args), c.status);
        EXPECT_EQ(out_, c.out);
        // An empty err in the table means that some message is required, whatever its words.
        if (c.err.empty())
            EXPECT_NE(err_, "");
        else
            EXPECT_EQ(err_, c.err);
    }
    // Nothing is drawn for a FILE that could not be read, nor when refused.
    EXPECT_FALSE(fs::exists(dir_ / "shots" / "unreadable.png"));
    // x.png is the target of refused command lines, so its absence shows that they are refused
    // before anything is drawn.
    EXPECT_FALSE(fs::exists(dir_ / "x.png"));
    // Drawn by the last row alone, the one that reads a FILE successfully with shots as its
    // target.
    EXPECT_TRUE(fs::exists(dir_ / "shots" / "example.png"));
}

#ifndef _WIN32
// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string Slurp(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The careless and the hostile command lines, through the built program: a
// picture never takes the place of a FILE nor of anything but a picture, is
// written whole or not at all, and every message names the real cause.
TEST_F(ScorePicture, PicturesNeverDestroyInputsAndMessagesNameTheCause)
{
    fs::create_directories(dir_ / "entries");
    fs::create_directories(dir_ / "d2");
    const std::string a = Write("entries/a.txt", Example);
    const std::string b = Write("entries/b.txt", "g7, f7, g7");
    const std::string png = Write("d2/r.png", Example);  // a route file, whatever its name
    const std::string route = Write("r.txt", Example);
    fs::create_directories(dir_ / "d3");
    // A hard link is a second name for the same file, so comparing paths would not reveal that the
    // picture and the FILE are one.
    ASSERT_EQ(::link(route.c_str(), Path("d3/r.png").c_str()), 0);
    ASSERT_EQ(::link(route.c_str(), Path("linked.png").c_str()), 0);
    ASSERT_EQ(::mkfifo(Path("fifo.png").c_str(), 0600), 0);
    TFullFolder full(dir_ / "full");
    const std::string old = "an older picture, to be kept";
    // The temporary stream is closed at the end of this statement, so the content is in the file
    // before the program runs.
    std::ofstream(full.Path() / "old.png", std::ios::binary) << old;
    const std::string oldPicture = (full.Path() / "old.png").string();
    const auto refused = [](const std::string& why) {
        return "lorvane-score: " + why + "\nTry 'lorvane-score --help' for more information.\n";
    };
    // The message has to repeat the picture's path as it was given or formed, "d2/../d2/r.png" for
    // example, although the match is by file.
    const auto replaces = [&](const std::string& picture, const std::string& file) {
        return refused(
            "option '--picture': '" + picture + "' is the FILE '" + file + "', which a picture never replaces");
    };
    const auto notPng = [&](const std::string& picture) {
        return refused(
            "option '--picture' needs a directory or a file name ending in '.png' (such as "
            "'route.png'), not '" +
            picture + "'");
    };
    struct TCase {
        const char* Name;
        std::string Args;   // for the shell, as a user types them
        std::string After;  // redirections, or ""
        int Status;
        std::string Out;
        std::string Err;
        bool OnAFullDisk = false;
    };
    // In the first two rows the option takes the route file as its value; the name does not end in
    // .png, so the run is refused before the file can be overwritten. On the full file system the
    // score is still printed, but the status is 2. The rows run in order in the same folders, so
    // damage done by any of them shows in the checks after the loop.
    const TCase cases[] = {
        {"--picture with two FILEs", "--picture '" + a + "' '" + b + "'", "", 2, "", notPng(a)},
        {"the same file", "--picture '" + a + "' '" + a + "'", "", 2, "", notPng(a)},
        {"the FILE drawn into its own folder", "--picture '" + Path("d2") + "' '" + png + "'", "", 2, "",
            replaces(Path("d2") + "/r.png", png)},
        {"the FILE by another path", "--picture '" + Path("d2") + "/../d2/r.png' '" + png + "'", "", 2, "",
            replaces(Path("d2") + "/../d2/r.png", png)},
        {"the FILE by a hard link in the folder", "--picture '" + Path("d3") + "' '" + route + "'", "", 2, "",
            replaces(Path("d3") + "/r.png", route)},
        {"the FILE by a hard link", "--picture '" + Path("linked.png") + "' '" + route + "'", "", 2, "",
            replaces(Path("linked.png"), route)},
        {"the standard input", "--picture '" + png + "'", "<'" + png + "'", 2, "",
            refused("option '--picture': '" + png + "' is standard input, which a picture never replaces")},
        {"a full file system", "--picture '" + oldPicture + "' '" + route + "'", "", 2, route + ": 18\n",
            "lorvane-score: " + oldPicture + ": " + full.Reason() + "\n", true},
        {"a FIFO as the picture", "--picture '" + Path("fifo.png") + "' '" + route + "'", "", 2, "",
            "lorvane-score: " + Path("fifo.png") + ": Not a regular file\n"},
        {"a folder that is not there", "--picture '" + Path("nosuchdir") + "/' '" + route + "'", "", 2, "",
            "lorvane-score: " + Path("nosuchdir") + "/: No such file or directory\n"},
        {"a directory as standard input", "", "<'" + Path("d2") + "'", 2, "",
            "lorvane-score: standard input: Is a directory\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Filled just before the one command that needs it and emptied right after, so the other
        // rows have room.
        if (c.OnAFullDisk)
            full.Fill();
        // Single quotes keep each path one word for the shell. After comes last, as it holds the
        // redirection of standard input.
        const std::string command =
            "'" LORVANE_SCORE_EXE "' " + c.Args + " >'" + Path("out") + "' 2>'" + Path("err") + "' " + c.After;
        const int raw = std::system(command.c_str());
        full.Empty();
        // The value from std::system is a wait status; its exit code means something only if the
        // program ended by itself and not by a signal.
        ASSERT_TRUE(WIFEXITED(raw)) << command;
        EXPECT_EQ(WEXITSTATUS(raw), c.Status);
        EXPECT_EQ(Slurp(Path("out")), c.Out);
        EXPECT_EQ(Slurp(Path("err")), c.Err);
    }
    // The FILEs and the older picture are as they were, and no piece of a
    // picture is left beside them.
    EXPECT_EQ(Slurp(a), Example);
    EXPECT_EQ(Slurp(png), Example);
    EXPECT_EQ(Slurp(route), Example);
    EXPECT_EQ(Slurp(full.Path() / "old.png"), old);
    // The iterators leave out "." and "..", so 1 is old.png alone; a partly written picture under
    // any other name would make it 2. In d2 the one entry is r.png.
    EXPECT_EQ(std::distance(fs::directory_iterator(full.Path()), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "d2"), fs::directory_iterator()), 1);
}
#endif

}  // namespace
