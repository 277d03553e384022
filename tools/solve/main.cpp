// lorvane-solve: the best loop on a board, and the proof that none scores more.
#include "board_file.h"
#include "evaluation.h"
#include "solver.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr int ExitBoard = 2;
constexpr int ExitUsage = 64;
constexpr int ExitSoftware = 70;

constexpr const char* Usage =
    "usage: lorvane-solve [--json] [--time-limit S] [BOARD]\n";

constexpr const char* Help =
    "Finds a loop of the highest score on the board and proves that none scores more.\n"
    "\n"
    "BOARD is a text file of 13 lines of 13 characters: space (empty), C (red flower),\n"
    "P (blue flower) and H (the house, in g7 with four empty neighbours). Lines may end\n"
    "in \\r\\n; a shorter line is filled up with spaces, and empty lines after the last\n"
    "are ignored. Without BOARD, the program's own board is solved.\n"
    "\n"
    "Prints the score and the loop as a route, which scores the same when typed in.\n"
    "\n"
    "  --json          print score, route, cells, optimal and seconds as one JSON object\n"
    "  --time-limit S  stop after S seconds with the best loop found so far\n"
    "\n"
    "Exit status: 0 done, 2 board refused, 64 wrong usage, 70 internal error.\n";

int UsageError(const std::string& why)
{
    std::cerr << "lorvane-solve: " << why << "\n" << Usage;
    return ExitUsage;
}

bool ParseSeconds(std::string_view text, double& seconds)
{
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    seconds = std::strtod(copy.c_str(), &end);
    return !copy.empty() && end == copy.c_str() + copy.size() && errno == 0 && std::isfinite(seconds) && seconds > 0;
}

// A board is a few hundred bytes; what lies beyond this cannot make it one.
constexpr std::size_t MostBoardBytes = 64 * 1024;

// False, with errno telling why, when the file cannot be read.
bool ReadFile(const char* path, std::string& text)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    char buffer[4096];
    std::size_t got = sizeof buffer;
    while (got == sizeof buffer && text.size() < MostBoardBytes) {
        got = std::fread(buffer, 1, sizeof buffer, file);
        text.append(buffer, got);
    }
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    errno = error;
    return !failed;
}

}  // namespace

int main(int argc, char** argv)
{
    bool json = false;
    double timeLimit = 0;
    const char* boardPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage << "\n" << Help;
            return 0;
        }
        if (arg == "--json") {
            json = true;
        } else if (arg == "--time-limit" || arg.starts_with("--time-limit=")) {
            std::string_view value;
            if (arg == "--time-limit") {
                if (i + 1 == argc)
                    return UsageError("--time-limit needs a number of seconds");
                value = argv[++i];
            } else {
                value = arg.substr(std::string_view("--time-limit=").size());
            }
            if (!ParseSeconds(value, timeLimit))
                return UsageError("--time-limit needs a number of seconds above 0, not \"" + std::string(value) + "\"");
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError("unknown option \"" + std::string(arg) + "\"");
        } else if (boardPath != nullptr) {
            return UsageError("only one BOARD may be given");
        } else {
            boardPath = argv[i];
        }
    }

    TSolveBoard board;
    if (boardPath == nullptr) {
        board = OwnSolveBoard();
    } else {
        std::string text;
        if (!ReadFile(boardPath, text)) {
            std::cerr << "lorvane-solve: cannot read " << boardPath << ": " << std::strerror(errno) << "\n";
            return ExitBoard;
        }
        TBoardRead read = ReadBoardText(text);
        if (!read.Error.empty()) {
            std::cerr << "lorvane-solve: " << boardPath << ": " << read.Error << "\n";
            return ExitBoard;
        }
        board = std::move(read.Board);
    }
    for (int row = 1; row <= BoardSize; ++row)
        for (int col = 1; col <= BoardSize; ++col)
            Field[row][col] = board.At(row, col);

    TSolveOptions options;
    options.TimeLimit = timeLimit;
    TSolveResult result;
    try {
        result = SolveLoop(board, options);
    } catch (const std::exception& error) {
        std::cerr << "lorvane-solve: internal error: " << error.what() << "\n";
        return ExitSoftware;
    }
    const std::string route = LoopRouteText(result.Loop);

    // The loop must score by the rules exactly what the solver says it does.
    const int rescored = EvaluateRouteText(route);
    if (rescored != result.Score) {
        std::cerr << "lorvane-solve: internal error: the solver's loop scores " << rescored
                  << " by the rules, not " << result.Score << ": " << route << "\n";
        return ExitSoftware;
    }

    const int cells = static_cast<int>(result.Loop.size()) - 1;
    if (json) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.3f", result.Seconds);
        std::cout << "{\"score\": " << result.Score << ", \"route\": \"" << route << "\", \"cells\": " << cells
                  << ", \"optimal\": " << (result.Optimal ? "true" : "false") << ", \"seconds\": " << seconds
                  << "}\n";
    } else {
        std::cout << "score " << result.Score << ", " << cells << " cells, "
                  << (result.Optimal ? "proven optimal"
                         : result.Stopped == TSolveStop::TimeLimit ? "not proven optimal (time limit reached)"
                                                                  : "not proven optimal (memory limit reached)")
                  << "\n"
                  << route << "\n";
    }
    return 0;
}
