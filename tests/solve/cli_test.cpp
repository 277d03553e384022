// lorvane-solve as a user runs it: its output, its messages and its exit status.
#include "evaluation.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A path as one shell word.
std::string Quoted(const std::string& path)
{
    std::string word(1, '\'');
    word += path;
    word += '\'';
    return word;
}

struct TRun {
    int Status;
    std::string Out, Err;
};

class SolveCli : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("lorvane-solve-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string File(const std::string& name, const std::string& text) const
    {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    TRun Run(const std::string& args) const
    {
        const fs::path out = dir_ / "out", err = dir_ / "err";
        const std::string command = Quoted(LORVANE_SOLVE_EXE) + " " + args + " >" + Quoted(out.string()) + " 2>"
            + Quoted(err.string());
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Read(out), Read(err)};
    }

    static std::string Read(const fs::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The empty board, with `centre` in g7.
    static std::string EmptyBoard(char centre = House)
    {
        std::string text;
        for (int row = 1; row <= BoardSize; ++row)
            text += row == HouseRow ? "      " + std::string(1, centre) + "\n" : "\n";
        return text;
    }

    fs::path dir_;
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

TEST_F(SolveCli, SolvesItsOwnBoardWithoutArguments)
{
    const TRun run = Run("");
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

TEST_F(SolveCli, JsonForABoardFile)
{
    const TRun run = Run("--json " + Quoted(File("empty.txt", EmptyBoard())));
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(JsonField(run.Out, "score"), "167");
    EXPECT_EQ(JsonField(run.Out, "cells"), "168");
    EXPECT_EQ(JsonField(run.Out, "optimal"), "true");
    EXPECT_FALSE(JsonField(run.Out, "seconds").empty());
    std::memset(Field, EmptyCell, sizeof Field);
    Field[HouseRow][HouseCol] = House;
    EXPECT_EQ(EvaluateRouteText(JsonField(run.Out, "route")), 167);
    EXPECT_TRUE(run.Out.ends_with("}\n"));
}

TEST_F(SolveCli, TimeLimitGivesAnUnprovenLoop)
{
    const TRun run = Run("--json --time-limit 0.000001");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(JsonField(run.Out, "optimal"), "false");
    FillField();
    EXPECT_EQ(std::to_string(EvaluateRouteText(JsonField(run.Out, "route"))), JsonField(run.Out, "score"));
    const TRun text = Run("--time-limit=0.000001");
    ASSERT_EQ(text.Status, 0) << text.Err;
    EXPECT_NE(text.Out.find(", not proven optimal (time limit reached)\n"), std::string::npos) << text.Out;
}

TEST_F(SolveCli, RefusedBoardsExitWithStatus2)
{
    const std::string bad = File("bad.txt", EmptyBoard(RedFlower));
    TRun run = Run(Quoted(bad));
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "lorvane-solve: " + bad + ": line 7, column 7 (g7): the house \"H\" must stand here, found \"C\"\n");

    const std::string missing = (dir_ / "missing.txt").string();
    run = Run(Quoted(missing));
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, "lorvane-solve: cannot read " + missing + ": No such file or directory\n");

    run = Run(Quoted(dir_.string()));
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, "lorvane-solve: cannot read " + dir_.string() + ": Is a directory\n");
}

TEST_F(SolveCli, UsageErrorsExitWithStatus64)
{
    const std::string usage = "usage: lorvane-solve [--json] [--time-limit S] [BOARD]\n";
    struct TCase {
        std::string Args, Message;
    };
    const std::string board = File("board.txt", EmptyBoard());
    const TCase cases[] = {
        {"--fast", "unknown option \"--fast\""},
        {"--time-limit", "--time-limit needs a number of seconds"},
        {"--time-limit soon", "--time-limit needs a number of seconds above 0, not \"soon\""},
        {"--time-limit 0", "--time-limit needs a number of seconds above 0, not \"0\""},
        {"--time-limit=-1", "--time-limit needs a number of seconds above 0, not \"-1\""},
        {"--time-limit 2s", "--time-limit needs a number of seconds above 0, not \"2s\""},
        {Quoted(board) + " " + Quoted(board), "only one BOARD may be given"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args);
        const TRun run = Run(c.Args);
        EXPECT_EQ(run.Status, 64);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "lorvane-solve: " + c.Message + "\n" + usage);
    }
    const TRun help = Run("--help");
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Out.starts_with(usage)) << help.Out;
}

}  // namespace
