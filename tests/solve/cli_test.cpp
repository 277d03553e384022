// SPDX-License-Identifier: MIT
// lorvane-solve as a user runs it: its output, its messages and its exit status.
#include "platform/files/errors.h"
#include "evaluation/evaluation.h"
#include "../support/full_folder.h"
#include "../support/open_failure.h"
#include "../support/png_pixels.h"
#include "picture/route_picture.h"
#include "../support/test_folder.h"
#include "solve/solve_board.h"
#include "solve/solve_cli.h"
#include "platform/files/whole_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <vector>

// g++ says so in a macro, clang as a feature.
#if defined(__SANITIZE_ADDRESS__)
#define LORVANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LORVANE_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

namespace fs = std::filesystem;

struct TRun {
    int Status;
    std::string Out, Err;
};

class SolveCli : public testing::Test {
protected:
    std::string File(const std::string& name, const std::string& text) const
    {
        const fs::path path = folder_.Path() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    static TRun Run(const std::vector<std::string>& args, const std::string& input = "")
    {
        const std::vector<std::string_view> views(args.begin(), args.end());
        std::istringstream in(input);
        std::ostringstream out, err;
        const int status = RunSolve(views, {in, out, err});
        return {status, out.str(), err.str()};
    }

    // The built program through the shell: `before` is a command ahead of it,
    // `after` redirections that take the place of the test's own.
    TRun RunProgram(const std::string& args, const std::string& after = "", const std::string& before = "") const
    {
        const fs::path out = folder_.Path() / "out", err = folder_.Path() / "err";
        const std::string command = before + "'" + LORVANE_SOLVE_EXE + "' " + args + " >'" + out.string() + "' 2>'" +
                                    err.string() + "' " + after;
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw)) << command;
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
    }

    static std::string Slurp(const fs::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // The empty board, with `centre` in g7.
    static std::string EmptyBoard(char centre = House)
    {
        std::string text;
        for (int row = 1; row <= BoardSize; ++row)
            text += row == HouseRow ? "      " + std::string(1, centre) + "\n" : "\n";
        return text;
    }

    TTestFolder folder_{"lorvane-solve-test-"};
};

// The JSON value after "name": up to the next comma or brace.
std::string JsonField(const std::string& json, const std::string& name)
{
    const std::size_t start = json.find("\"" + name + "\": ");
    if (start == std::string::npos)
        return "";
    const std::size_t from = start + name.size() + 4;
    if (json[from] == '"')
        return json.substr(from + 1, json.find('"', from + 1) - from - 1);
    return json.substr(from, json.find_first_of(",}", from) - from);
}

// A route text's cells as a JSON list: "g7, f7, g7" gives ["g7","f7","g7"].
std::string JsonCellsOf(const std::string& route)
{
    std::string json = "[\"";
    for (const char c : route)
        json += c == ',' ? "\"," : c == ' ' ? "\"" : std::string(1, c);
    return json + "\"]";
}

void ExpectEmptyBoardSolved(const TRun& run)
{
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(JsonField(run.Out, "score"), "167");
    EXPECT_EQ(JsonField(run.Out, "route_len"), "169");  // every cell, the house twice
    EXPECT_NE(run.Out.find("\"cells\": " + JsonCellsOf(JsonField(run.Out, "route")) + ", "), std::string::npos)
        << run.Out;
    EXPECT_EQ(JsonField(run.Out, "optimal"), "true");
    EXPECT_EQ(JsonField(run.Out, "bound"), "167");
    EXPECT_FALSE(JsonField(run.Out, "seconds").empty());
    const TBoardOnField onField = OnField(EmptySolveBoard(BoardSize, BoardSize));
    EXPECT_EQ(EvaluateRouteText(JsonField(run.Out, "route")), 167);
    EXPECT_TRUE(run.Out.ends_with("}\n"));
}

// The built program, started through the shell: its arguments, streams and exit status reach RunSolve.
TEST_F(SolveCli, TheProgramSolvesItsOwnBoardWithoutArguments)
{
    const fs::path out = folder_.Path() / "out", err = folder_.Path() / "err";
    const std::string command =
        std::string("'") + LORVANE_SOLVE_EXE + "' >'" + out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    std::ifstream file(out);
    std::string first, route;
    std::getline(file, first);
    std::getline(file, route);
    EXPECT_EQ(first.rfind("score 228, ", 0), 0u) << first;
    EXPECT_TRUE(first.ends_with(" cells, proven optimal")) << first;
    EXPECT_TRUE(route.starts_with("g7, ") && route.ends_with(", g7")) << route;
    FillField();
    EXPECT_EQ(EvaluateRouteText(route), 228);
    EXPECT_EQ(fs::file_size(err), 0u);
}

TEST_F(SolveCli, SolvesItsOwnBoardWithoutArguments)
{
    const TRun run = Run({});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    const std::size_t lineEnd = run.Out.find('\n');
    const std::string first = run.Out.substr(0, lineEnd);
    const std::string route = run.Out.substr(lineEnd + 1, run.Out.size() - lineEnd - 2);
    EXPECT_EQ(first.rfind("score 228, ", 0), 0u) << first;
    EXPECT_TRUE(first.ends_with(" cells, proven optimal")) << first;
    EXPECT_TRUE(route.starts_with("g7, ") && route.ends_with(", g7")) << route;
    FillField();
    EXPECT_EQ(EvaluateRouteText(route), 228);
}

TEST_F(SolveCli, JsonForABoardFile) { ExpectEmptyBoardSolved(Run({"--json", File("empty.txt", EmptyBoard())})); }

// The board file stands on Field only while it is scored.
TEST_F(SolveCli, TheOwnBoardIsBackAfterABoardFile)
{
    FillField();
    char own[sizeof Field];
    std::memcpy(own, Field, sizeof Field);
    ASSERT_EQ(Run({File("empty.txt", EmptyBoard())}).Status, 0);
    EXPECT_EQ(std::memcmp(own, Field, sizeof Field), 0);
}

TEST_F(SolveCli, TimeLimitGivesAnUnprovenLoop)
{
    // The own board is proven by the first pass, which runs whatever the
    // limit; red flowers on the even cells of the even rows are not.
    TSolveBoard lattice = EmptySolveBoard(BoardSize, BoardSize);
    std::string text;
    for (int row = 1; row <= BoardSize; ++row) {
        for (int col = 1; col <= BoardSize; ++col) {
            if (row % 2 == 0 && col % 2 == 0)
                lattice.At(row, col) = RedFlower;
            text += lattice.At(row, col);
        }
        text += '\n';
    }
    const std::string board = File("lattice.txt", text);
    const TRun run = Run({"--json", "--time-limit", "0.000001", board});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(JsonField(run.Out, "optimal"), "false");
    {
        const TBoardOnField onField = OnField(lattice);
        EXPECT_EQ(std::to_string(EvaluateRouteText(JsonField(run.Out, "route"))), JsonField(run.Out, "score"));
    }
    EXPECT_GE(std::stoi(JsonField(run.Out, "bound")), std::stoi(JsonField(run.Out, "score")));
    EXPECT_LE(std::stoi(JsonField(run.Out, "bound")), 132 + 36 * 3);  // every cell of the board on the loop
    const TRun shown = Run({"--time-limit=0.000001", board});
    ASSERT_EQ(shown.Status, 0) << shown.Err;
    EXPECT_NE(shown.Out.find(", not proven optimal (time limit reached)\n"), std::string::npos) << shown.Out;
}

TEST_F(SolveCli, RefusedBoardsExitWithStatus2)
{
    const std::string bad = File("bad.txt", EmptyBoard(RedFlower));
    TRun run = Run({bad});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(
        run.Err, "lorvane-solve: " + bad + ": line 7, column 7 (g7): the house \"H\" must stand here, found \"C\"\n");

    const std::string missing = (folder_.Path() / "missing.txt").string();
    run = Run({missing});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "lorvane-solve: " + missing + ": " + OpenFailure(missing) + "\n");
    EXPECT_NE(OpenFailure(missing), "");

    run = Run({folder_.Path().string()});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(
        run.Err, "lorvane-solve: " + folder_.Path().string() + ": " + OpenFailure(folder_.Path().string()) + "\n");
}

TEST_F(SolveCli, UsageErrorsExitWithStatus2)
{
    const std::string tryHelp = "Try 'lorvane-solve --help' for more information.\n";
    const std::string needs = "option '--time-limit' needs a number of seconds above 0, in digits such as 30 or 0.5";
    struct TCase {
        std::vector<std::string> Args;
        std::string Message;
    };
    const std::string board = File("board.txt", EmptyBoard());
    const TCase cases[] = {
        {{"--fast"}, "unrecognized option '--fast'"},
        {{"-x", board}, "unrecognized option '-x'"},
        {{"--json=yes"}, "unrecognized option '--json=yes'"},
        {{"--time-limit"}, needs},
        {{"--time-limit", "soon"}, needs},
        {{"--time-limit", "0"}, needs},
        {{"--time-limit=-1"}, needs},
        {{"--time-limit", "2s"}, needs},
        {{"--time-limit", "nan"}, needs},
        {{"--time-limit=-inf"}, needs},
        {{"--time-limit", "-0.5"}, needs},
        {{"--time-limit", ""}, needs},
        {{"--time-limit", " 5"}, needs},
        {{"--time-limit", "inf"}, needs},
        {{"--time-limit", "1e309"}, needs},
        {{"--time-limit", "1e3"}, needs},
        {{"--time-limit", "0x10"}, needs},
        {{"--time-limit", "+5"}, needs},
        {{"--time-limit", ".5"}, needs},
        {{"--time-limit", "5."}, needs},
        {{"--time-limit", "1.2.3"}, needs},
        {{"--time-limit", "0.000"}, needs},
        {{board, board}, "only one BOARD may be given"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args[0]);
        const TRun run = Run(c.Args);
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "lorvane-solve: " + c.Message + "\n" + tryHelp);
    }
}

// A limit the search never needs is no limit: it must not wrap round into one already past.
TEST_F(SolveCli, AHugeTimeLimitIsNoLimit)
{
    const std::string pastDouble = "1" + std::string(400, '0');
    for (const std::string limit : {"10000000000", "9223372036.9", "18446744073709551617", pastDouble.c_str()}) {
        SCOPED_TRACE(limit);
        const TRun run = Run({"--json", "--time-limit", limit});
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(JsonField(run.Out, "score"), "228");
        EXPECT_EQ(JsonField(run.Out, "optimal"), "true");
    }
}

// However many empty lines come between the board and something after it, the verdict is the same.
TEST_F(SolveCli, EmptyLinesAfterTheBoardThenJunk)
{
    for (const int empty : {0, 100, 65353, 65354, 70000}) {
        SCOPED_TRACE(empty);
        const std::string path =
            File("long.txt", EmptyBoard() + std::string(static_cast<std::size_t>(empty), '\n') + "junk\n");
        const TRun run = Run({path});
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "lorvane-solve: " + path + ": line " + std::to_string(BoardSize + empty + 1) +
                               ", column 1: the board has more than 13 lines\n");
        const TRun accepted =
            Run({"--json", File("long.txt", EmptyBoard() + std::string(static_cast<std::size_t>(empty), '\n'))});
        EXPECT_EQ(accepted.Status, 0) << accepted.Err;
        EXPECT_EQ(JsonField(accepted.Out, "score"), "167");
    }
}

TEST_F(SolveCli, DashReadsTheBoardFromStandardInput)
{
    ExpectEmptyBoardSolved(Run({"--json", "-"}, EmptyBoard()));
    const TRun refused = Run({"-"}, EmptyBoard(BlueFlower));
    EXPECT_EQ(refused.Status, 2);
    EXPECT_EQ(refused.Err,
        "lorvane-solve: standard input: line 7, column 7 (g7): the house \"H\" must stand here, found \"P\"\n");
    const TRun junk = Run({"-"}, EmptyBoard() + std::string(70000, '\n') + "junk" + std::string(100000, 'x'));
    EXPECT_EQ(junk.Err, "lorvane-solve: standard input: line 70014, column 1: the board has more than 13 lines\n");
}

TEST_F(SolveCli, HelpAndVersion)
{
    const TRun help = Run({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_EQ(help.Err, "");
    EXPECT_TRUE(help.Out.starts_with("NAME\n    lorvane-solve - ")) << help.Out;
    EXPECT_EQ(Run({"-h"}).Out, help.Out);
    EXPECT_NE(help.Out.find("    lorvane-solve [--json] [--time-limit SECONDS] [--picture PICTURE] [--]\n"
                            "                  [BOARD]\n"),
        std::string::npos);
    const TRun version = Run({"--version"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, std::string("lorvane-solve ") + LORVANE_TEST_VERSION + "\n");
}

// Whatever is written, a write that fails is reported and changes the status.
TEST_F(SolveCli, OutputThatCannotBeWritten)
{
    const std::string board = File("empty.txt", EmptyBoard());
    const std::vector<std::vector<std::string>> cases = {{board}, {"--json", board}, {"--help"}, {"--version"}};
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(args.front());
        const std::vector<std::string_view> views(args.begin(), args.end());
        std::istringstream in;
        std::ostream out(nullptr);  // every write fails
        std::ostringstream err;
        EXPECT_EQ(RunSolve(views, {in, out, err}), SolveExitRefused);
        EXPECT_EQ(err.str(), "lorvane-solve: the output could not be written\n");
    }
    // The program's own standard output, full or closed.
    for (const char* redirection : {">/dev/full", ">&-"}) {
        for (const std::string& args : {"--json '" + board + "'", std::string("--help")}) {
            SCOPED_TRACE(std::string(redirection) + " " + args);
            const TRun run = RunProgram(args, redirection);
            EXPECT_EQ(run.Status, SolveExitRefused);
            EXPECT_EQ(run.Err, "lorvane-solve: the output could not be written\n");
        }
    }
}

// A closed standard input is named as such, not taken for a short board.
TEST_F(SolveCli, StandardInputThatCannotBeRead)
{
    std::istringstream in(EmptyBoard());
    std::ostringstream out, err;
    const std::vector<std::string_view> dash{"-"};
    EXPECT_EQ(RunSolve(dash, {in, out, err, true}), SolveExitRefused);
    EXPECT_EQ(err.str(), "lorvane-solve: standard input is closed\n");
    EXPECT_EQ(out.str(), "");

    const TRun closed = RunProgram("-", "<&-");
    EXPECT_EQ(closed.Status, SolveExitRefused);
    EXPECT_EQ(closed.Err, "lorvane-solve: standard input is closed\n");

    struct TBroken : std::streambuf {
        int_type underflow() override { throw std::runtime_error("the device failed"); }
    } broken;
    std::istream failing(&broken);
    std::ostringstream out2, err2;
    EXPECT_EQ(RunSolve(dash, {failing, out2, err2}), SolveExitRefused);
    EXPECT_EQ(
        err2.str(), "lorvane-solve: standard input: " + std::make_error_code(std::errc::io_error).message() + "\n");
}

// Where the memory runs out, one line says so, with its own status.
TEST_F(SolveCli, MemoryThatRunsOut)
{
#ifdef LORVANE_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer cannot start under a limit on the address space";
#endif
    // Enough address space to start the program, far too little for the search.
    const TRun run = RunProgram("--json", "", "ulimit -v 20000; ");
    EXPECT_EQ(run.Status, SolveExitNoMemory);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "lorvane-solve: out of memory\n");
}

TEST_F(SolveCli, PictureDrawsTheLoopItPrints)
{
    const std::string picture = (folder_.Path() / "best.png").string();
    const TRun run = Run({"--picture", picture, File("empty.txt", EmptyBoard())});
    ASSERT_EQ(run.Status, SolveExitOk) << run.Err;
    const std::string route = run.Out.substr(run.Out.find('\n') + 1);
    {
        // Scored on the board it was solved on; the route stays for the drawing.
        const TBoardOnField empty = OnField(EmptySolveBoard(BoardSize, BoardSize));
        EvaluateRouteText(route);
    }
    const fs::path drawnByScore = folder_.Path() / "score.png";
    ASSERT_EQ(WriteEvaluatedRoutePng(drawnByScore.string()), "");
    const TPngPixels solved = ReadPngPixels(picture);
    EXPECT_EQ(solved.Width, 455);
    EXPECT_EQ(solved.Height, 452);
    EXPECT_EQ(solved.Pixels, ReadPngPixels(drawnByScore.string()).Pixels);
}

TEST_F(SolveCli, PictureRefusals)
{
    const std::string board = File("empty.txt", EmptyBoard());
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
    ASSERT_EQ(::link(board.c_str(), (dir / "linked.png").c_str()), 0);
    ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0600), 0);
    fs::create_directories(dir / "sub");
    fs::create_directories(dir / "board-dir");
    TFullFolder full(dir / "full");
    const std::string old = "an older picture, to be kept";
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
        full.Empty();
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_TRUE(run.Out.starts_with(c.OutStart)) << run.Out;
        EXPECT_EQ(c.OutStart.empty(), run.Out.empty()) << run.Out;
        EXPECT_EQ(run.Err, c.Err);
    }
    // The inputs and the older picture are as they were, and no piece of a
    // picture is left beside them.
    EXPECT_EQ(Slurp(board), EmptyBoard());
    EXPECT_EQ(Slurp(pngBoard), EmptyBoard());
    EXPECT_EQ(Slurp(full.Path() / "old.png"), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(full.Path()), fs::directory_iterator()), 1);
    EXPECT_FALSE(fs::exists(dir / "nosuchdir"));
}

}  // namespace
