// SPDX-License-Identifier: MIT
// The program run in-process over files in a folder of the test's own.
#pragma once

#include "score/score.h"
#include "../support/test_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// The example route that scores 18, as a file holds it.
inline constexpr std::string_view Example = "g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7, g7\n";

class ScoreRun : public ::testing::Test {
protected:
    std::string Write(const std::string& name, std::string_view bytes)
    {
        const std::string path = (folder_.Path() / name).string();
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::string Path(const std::string& name) const { return (folder_.Path() / name).string(); }

    int Run(std::vector<std::string> args, std::string_view input = {})
    {
        std::istringstream in{std::string(input)};
        std::ostringstream out, err;
        const std::vector<std::string_view> views(args.begin(), args.end());
        const int status = RunScore(views, {in, out, err});
        out_ = out.str();
        err_ = err.str();
        return status;
    }

    TTestFolder folder_{"lorvane-score-test-"};
    std::string out_, err_;
};
