// SPDX-License-Identifier: MIT
// lorvane-solve run in the test, or as the built program through the shell,
// in a folder of the test's own; what it wrote and its exit status.
#pragma once

#include "../support/test_folder.h"
#include "evaluation/evaluation.h"
#include "solve/solve_cli.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

struct TRun {
    int Status;
    std::string Out, Err;
};

class SolveCli : public testing::Test {
protected:
    std::string File(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path path = folder_.Path() / name;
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
        const std::filesystem::path out = folder_.Path() / "out", err = folder_.Path() / "err";
        const std::string command = before + "'" + LORVANE_SOLVE_EXE + "' " + args + " >'" + out.string() + "' 2>'" +
                                    err.string() + "' " + after;
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw)) << command;
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
    }

    static std::string Slurp(const std::filesystem::path& path)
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
