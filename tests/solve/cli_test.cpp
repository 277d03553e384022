// SPDX-License-Identifier: MIT
// lorvane-solve as a user runs it: its own board, a board file or standard
// input solved; the boards and command lines it refuses; its help and version.
#include "cli_test.h"

#include "../support/open_failure.h"
#include "evaluation/evaluation.h"
#include "solve/solve_board.h"
#include "solve/solve_cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The JSON value after "name": up to the next comma or brace.
std::string JsonField(const std::string& json, const std::string& name)
{
    // The name is looked for with its quotes, colon and space, and the first match wins. An absent
    // name gives an empty string, which fails a comparison with a real value.
    const std::size_t start = json.find("\"" + name + "\": ");
    if (start == std::string::npos)
        return "";
    // Skips the name, its two quotes, the colon and the space: for "score" that is 5 + 4 = 9
    // characters.
    const std::size_t from = start + name.size() + 4;
    if (json[from] == '"')
        return json.substr(from + 1, json.find('"', from + 1) - from - 1);
    return json.substr(from, json.find_first_of(",}", from) - from);
}

// A route text's cells as a JSON list: "g7, f7, g7" gives ["g7","f7","g7"].
std::string JsonCellsOf(const std::string& route)
{
    std::string json = "[\"";
    // Relies on the comma and single space between cells: the comma closes one string and the
    // space opens the next.
    for (const char c : route)
        json += c == ',' ? "\"," : c == ' ' ? "\"" : std::string(1, c);
    return json + "\"]";
}

// Expects the JSON output for the empty board. ASSERT_EQ returns from this function only, so after
// a failed status the calling test goes on.
void ExpectEmptyBoardSolved(const TRun& run)
{
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(JsonField(run.Out, "score"), "167");
    EXPECT_EQ(JsonField(run.Out, "route_len"), "169");  // every cell, the house twice
    // The comma and space after the list make the match reach its end, so extra cells after the
    // route's last one would fail.
    EXPECT_NE(run.Out.find("\"cells\": " + JsonCellsOf(JsonField(run.Out, "route")) + ", "), std::string::npos)
        << run.Out;
    EXPECT_EQ(JsonField(run.Out, "optimal"), "true");
    EXPECT_EQ(JsonField(run.Out, "bound"), "167");
    EXPECT_FALSE(JsonField(run.Out, "seconds").empty());
    // Kept as a named object so that the board stays on Field for the scoring below; a temporary
    // would be gone at the end of its own statement.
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
    // EvaluateRouteText scores on whatever Field holds, so the program's own board is put there
    // first.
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
    // Takes the second line without its newline: with an output of 6 characters and the first
    // newline at 2, that is 6 - 2 - 2 = 2 characters from position 3.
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
    // Run works in this process and shares Field with the test, so a board left behind would show
    // in the comparison.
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
            // The file text is copied from the same board cell by cell, house included, so the
            // route can be scored below on exactly the board that was solved.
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
    // The even rows and columns cross at 6 x 6 = 36 cells, each a red flower counted as 3. The
    // other 169 - 36 - 1 = 132 cells, without the house, count 1 each, which gives 240.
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
    // Without this, an empty reason from OpenFailure could match an equally empty one in the
    // message above.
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
    // A limit must be plain digits with at most one point, and digits on both sides of it. So 1e3
    // is refused for its form though its value is ordinary, and 0.000 has the right form but is
    // not above 0. A value that starts with a dash, as in -0.5, is still taken as the option's
    // value and gets the message about seconds.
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
    // Counted in nanoseconds, 10000000000 and 9223372036.9 seconds are both past the largest
    // signed 64-bit number, about 9223372036.85 seconds. 18446744073709551617 is 2^64 + 1, which
    // would wrap to 1 in 64 bits, and the last one is past the range of a double. Unlike 1e309
    // among the usage errors, they are written in plain digits and so accepted.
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
        // The same lines without the junk are accepted, so it is the junk that is refused, not the
        // length.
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
    // The same rule through standard input, with 100000 more characters on the junk line, which
    // must not change the line or column named.
    const TRun junk = Run({"-"}, EmptyBoard() + std::string(70000, '\n') + "junk" + std::string(100000, 'x'));
    EXPECT_EQ(junk.Err, "lorvane-solve: standard input: line 70014, column 1: the board has more than 13 lines\n");
}

TEST_F(SolveCli, HelpAndVersion)
{
    const TRun help = Run({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_EQ(help.Err, "");
    EXPECT_TRUE(help.Out.starts_with("NAME\n    lorvane-solve - ")) << help.Out;
    // The short form must give the same text, so only the long one is checked in detail.
    EXPECT_EQ(Run({"-h"}).Out, help.Out);
    EXPECT_NE(help.Out.find("    lorvane-solve [--json] [--time-limit SECONDS] [--picture PICTURE] [--]\n"
                            "                  [BOARD]\n"),
        std::string::npos);
    const TRun version = Run({"--version"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out, std::string("lorvane-solve ") + LORVANE_TEST_VERSION + "\n");
}

}  // namespace
