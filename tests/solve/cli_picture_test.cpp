// SPDX-License-Identifier: MIT
// --picture: the loop drawn as the score program draws it, and a picture file
// that never takes the place of anything else.
#include "cli_test.h"

#include "../support/full_folder.h"
#include "../support/open_failure.h"
#include "../support/png_pixels.h"
#include "evaluation/evaluation.h"
#include "picture/route_picture.h"
#include "solve/solve_board.h"
#include "solve/solve_cli.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Draws one loop in two ways and compares them: the command line solves and writes best.png, then
// the route it printed is scored in this process and drawn to score.png. The second drawing starts
// from the printed text, so a picture of a different loop, even one with the same score, would not
// match.
TEST_F(SolveCli, PictureDrawsTheLoopItPrints)
{
    const std::string picture = (folder_.Path() / "best.png").string();
    const TRun run = Run({"--picture", picture, File("empty.txt", EmptyBoard())});
    ASSERT_EQ(run.Status, SolveExitOk) << run.Err;
    const std::string route = run.Out.substr(run.Out.find('\n') + 1);
    {
        // Scored on the board it was solved on; the route stays for the drawing.
        const TBoardOnField empty = OnField(EmptySolveBoard(BoardSize, BoardSize));
        // The returned score is not needed here. The call matters for what it leaves behind, the
        // route that WriteEvaluatedRoutePng draws below, so no other route may be scored in
        // between.
        EvaluateRouteText(route);
    }
    const fs::path drawnByScore = folder_.Path() / "score.png";
    ASSERT_EQ(WriteEvaluatedRoutePng(drawnByScore.string()), "");
    // Both files are decoded and compared as pixels, so a difference in how the PNG data is packed
    // does not count.
    const TPngPixels solved = ReadPngPixels(picture);
    EXPECT_EQ(solved.Width, 455);
    EXPECT_EQ(solved.Height, 452);
    EXPECT_EQ(solved.Pixels, ReadPngPixels(drawnByScore.string()).Pixels);
}

TEST_F(SolveCli, PictureRefusals)
{
    const std::string board = File("empty.txt", EmptyBoard());
    // Usage errors carry the hint to --help. The missing folder below is a failure of the file
    // system instead, so its expected text is built without this helper and ends after the
    // system's reason.
    const auto refused = [](const std::string& why) {
        return "lorvane-solve: " + why + "\nTry 'lorvane-solve --help' for more information.\n";
    };
    const std::string missing = (folder_.Path() / "no" / "x.png").string();
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{board, "--picture"}, refused("option '--picture' needs a file name")},
        {{"--picture=", board}, refused("option '--picture' needs a file name")},
        {{"--picture", "a.png", "--picture=b.png", board}, refused("option '--picture' may be given only once")},
        {{"--picture", missing, board}, "lorvane-solve: " + missing + ": " + std::strerror(ENOENT) + "\n"},
        {{"--picture", folder_.Path().string(), board},
            refused("option '--picture' needs a file name ending in '.png' (such as 'loop.png'), not the directory '" +
                    folder_.Path().string() + "'")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const TRun run = Run(c.args);
        EXPECT_EQ(run.Status, SolveExitRefused);
        EXPECT_EQ(run.Err, c.err);
    }
}

// The careless and the hostile command lines: a picture never takes the place
// of the board it is drawn from nor of anything but a picture, is written
// whole or not at all, and every message names the real cause.
TEST_F(SolveCli, PicturesNeverDestroyInputsAndMessagesNameTheCause)
{
    const fs::path& dir = folder_.Path();
    const std::string board = File("board.txt", EmptyBoard());
    const std::string pngBoard = File("board.png", EmptyBoard());
    // A hard link gives board.txt a second name that ends in .png. Comparing the two paths as text
    // would not show that they are one file; only the identity of the file itself does.
    ASSERT_EQ(::link(board.c_str(), (dir / "linked.png").c_str()), 0);
    // Opening a FIFO for writing normally waits for a reader, and none comes here. A program that
    // simply opened it would hang this test.
    ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0600), 0);
    fs::create_directories(dir / "sub");
    fs::create_directories(dir / "board-dir");
    TFullFolder full(dir / "full");
    const std::string old = "an older picture, to be kept";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the folder is filled.
    std::ofstream(full.Path() / "old.png", std::ios::binary) << old;
    const std::string refused = "\nTry 'lorvane-solve --help' for more information.\n";
    const std::string solved = "score 167, 168 cells, proven optimal\n";
    struct TCase {
        const char* Name;
        std::string Before;  // a command whose output is standard input, or ""
        std::string Args;    // for the shell, as a user types them
        std::string After;   // redirections, or ""
        int Status;
        std::string OutStart;  // "": nothing on standard output
        std::string Err;
        bool OnAFullDisk = false;
    };
    const std::string otherPath = (dir / "sub" / ".." / "board.png").string();
    const std::string linked = (dir / "linked.png").string();
    const std::string oldPicture = (full.Path() / "old.png").string();
    const std::string fifo = (dir / "fifo.png").string();
    const std::string noFolder = (dir / "nosuchdir").string() + "/";
    const TCase cases[] = {
        {"the board as the picture's name", "", "--picture '" + board + "' '" + board + "'", "", 2, "",
            "lorvane-solve: option '--picture' needs a file name ending in '.png' (such as 'loop.png'), not '" + board +
                "'" + refused},
        {"the board by another path", "", "--picture '" + otherPath + "' '" + pngBoard + "'", "", 2, "",
            "lorvane-solve: option '--picture': '" + otherPath + "' is the FILE '" + pngBoard +
                "', which a picture never replaces" + refused},
        {"the board by a hard link", "", "--picture '" + linked + "' '" + board + "'", "", 2, "",
            "lorvane-solve: option '--picture': '" + linked + "' is the FILE '" + board +
                "', which a picture never replaces" + refused},
        {"the board on standard input", "", "--picture '" + pngBoard + "' -", "<'" + pngBoard + "'", 2, "",
            "lorvane-solve: option '--picture': '" + pngBoard + "' is standard input, which a picture never replaces" +
                refused},
        {"a full file system", "", "--picture '" + oldPicture + "' '" + board + "'", "", 2, solved,
            "lorvane-solve: " + oldPicture + ": " + full.Reason() + "\n", true},
        {"a FIFO as the picture", "", "--picture '" + fifo + "' '" + board + "'", "", 2, "",
            "lorvane-solve: " + fifo + ": Not a regular file\n"},
        {"a folder that is not there", "", "--picture '" + noFolder + "' '" + board + "'", "", 2, "",
            "lorvane-solve: " + noFolder + ": No such file or directory\n"},
        {"a board after --", "", "-- -x", "", 2, "", "lorvane-solve: -x: " + OpenFailure("-x") + "\n"},
        {"a directory as standard input", "", "-", "<'" + (dir / "board-dir").string() + "'", 2, "",
            "lorvane-solve: standard input: Is a directory\n"},
        {"empty lines without end", "yes '' | ", "-", "", 2, "",
            "lorvane-solve: standard input: line 7, column 7 (g7): the house \"H\" must stand here, found \" \"\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.OnAFullDisk)
            full.Fill();
        const TRun run = RunProgram(c.Args, c.After, c.Before);
        // Called after every run, filled or not, and before the checks, so that the next row
        // starts with room to write.
        full.Empty();
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_TRUE(run.Out.starts_with(c.OutStart)) << run.Out;
        // starts_with is true of an empty start whatever was printed, so this line is what makes
        // an empty OutStart mean no output.
        EXPECT_EQ(c.OutStart.empty(), run.Out.empty()) << run.Out;
        EXPECT_EQ(run.Err, c.Err);
    }
    // The inputs and the older picture are as they were, and no piece of a
    // picture is left beside them.
    EXPECT_EQ(Slurp(board), EmptyBoard());
    EXPECT_EQ(Slurp(pngBoard), EmptyBoard());
    EXPECT_EQ(Slurp(full.Path() / "old.png"), old);
    // One entry means old.png alone, so a half-written temporary file left in the folder would be
    // counted here.
    EXPECT_EQ(std::distance(fs::directory_iterator(full.Path()), fs::directory_iterator()), 1);
    EXPECT_FALSE(fs::exists(dir / "nosuchdir"));
}

}  // namespace
