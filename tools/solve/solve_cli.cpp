// SPDX-License-Identifier: MIT
#include "solve_cli.h"

#include "board_file.h"
#include "errors.h"
#include "evaluation.h"
#include "route_picture.h"
#include "solver.h"
#include "whole_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <istream>
#include <ostream>
#include <string>

namespace {

constexpr std::string_view Program = "lorvane-solve";

constexpr std::string_view Help =
    "usage: lorvane-solve [--json] [--time-limit S] [--picture FILE] [BOARD]\n"
    "       lorvane-solve --help | --version\n"
    "\n"
    "Finds a loop of the highest score on the board and proves that none scores more.\n"
    "\n"
    "BOARD is a text file of 13 lines of 13 characters: space (empty), C (red flower),\n"
    "P (blue flower) and H (the house, in g7 with four empty neighbours). Lines may end\n"
    "in \\r\\n; a shorter line is filled up with spaces, and empty lines after the last\n"
    "are ignored. BOARD \"-\" reads the board from standard input. Without BOARD, the\n"
    "program's own board is solved.\n"
    "\n"
    "Prints the score and the loop as a route, which scores the same when typed in.\n"
    "\n"
    "  --json          print score, route, cells, optimal, bound (no loop scores\n"
    "                  more; the score itself once proven) and seconds as one JSON object\n"
    "  --time-limit S  stop after S seconds with the best loop found so far\n"
    "  --picture FILE  also write the board with the loop drawn on it, as the\n"
    "                  window draws the route after \"Calc\", to FILE as a PNG\n"
    "                  (replacing it)\n"
    "  --help          print this help\n"
    "  --version       print the version\n"
    "\n"
    "Exit status: 0 done, 2 wrong usage, board refused or picture not written,\n"
    "70 internal error.\n";

int Refuse(std::ostream& err, const std::string& why)
{
    err << Program << ": " << why << "\nTry '" << Program << " --help' for more information.\n";
    return SolveExitRefused;
}

// Seconds above 0; a limit too long to ever be reached is no limit (+inf).
bool ParseSeconds(std::string_view text, double& seconds)
{
    const std::string copy(text);
    if (copy.empty() || std::isspace(static_cast<unsigned char>(copy[0])))
        return false;
    char* end = nullptr;
    seconds = std::strtod(copy.c_str(), &end);  // out of range gives HUGE_VAL or 0, both judged below
    return end == copy.c_str() + copy.size() && !std::isnan(seconds) && seconds > 0;
}

// Reads the board from `read` (which fills a buffer and says how much it
// gave, 0 at the end) until the end or until the verdict can no longer change.
template <class Read>
TBoardRead ReadBoard(Read read)
{
    TBoardReader reader;
    char buffer[1 << 16];
    while (!reader.Decided()) {
        const std::size_t got = read(buffer, sizeof buffer);
        if (got == 0)
            break;
        reader.Feed(std::string_view(buffer, got));
    }
    return reader.Finish();
}

}  // namespace

int RunSolve(std::span<const std::string_view> args, TSolveStreams streams)
{
    bool json = false;
    double timeLimit = 0;
    std::string_view boardPath;
    bool boardGiven = false;
    std::string_view picture;
    bool pictureGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            streams.Out << Help;
            return SolveExitOk;
        }
        if (arg == "--version") {
            streams.Out << Program << " " << LORVANE_VERSION << "\n";
            return SolveExitOk;
        }
        if (arg == "--json") {
            json = true;
        } else if (arg == "--time-limit" || arg.starts_with("--time-limit=")) {
            const bool joined = arg != "--time-limit";
            if (!joined && i + 1 == args.size())
                return Refuse(streams.Err, "option '--time-limit' needs a number of seconds above 0");
            const std::string_view value = joined ? arg.substr(arg.find('=') + 1) : args[++i];
            if (!ParseSeconds(value, timeLimit))
                return Refuse(streams.Err, "option '--time-limit' needs a number of seconds above 0");
        } else if (arg == "--picture" || arg.starts_with("--picture=")) {
            const bool joined = arg != "--picture";
            if (pictureGiven)
                return Refuse(streams.Err, "option '--picture' may be given only once");
            if (!joined && i + 1 == args.size())
                return Refuse(streams.Err, "option '--picture' needs a file name");
            picture = joined ? arg.substr(arg.find('=') + 1) : args[++i];
            pictureGiven = true;
            if (picture.empty())
                return Refuse(streams.Err, "option '--picture' needs a file name");
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Refuse(streams.Err, "unrecognized option '" + std::string(arg) + "'");
        } else if (boardGiven) {
            return Refuse(streams.Err, "only one BOARD may be given");
        } else {
            boardPath = arg;
            boardGiven = true;
        }
    }

    TSolveBoard board;
    if (!boardGiven) {
        board = OwnSolveBoard();
    } else {
        TBoardRead read;
        if (boardPath == "-") {
            read = ReadBoard([&](char* buffer, std::size_t size) {
                streams.In.read(buffer, static_cast<std::streamsize>(size));
                return static_cast<std::size_t>(streams.In.gcount());
            });
        } else {
            try {
                TInputFile file{std::string(boardPath)};
                read = ReadBoard([&](char* buffer, std::size_t size) {
                    return file.Read(reinterpret_cast<std::uint8_t*>(buffer), size);
                });
            } catch (const EPlatformError& error) {
                streams.Err << Program << ": " << boardPath << ": "
                            << (error.Reason().empty() ? error.Message() : error.Reason()) << "\n";
                return SolveExitRefused;
            }
        }
        if (!read.Error.empty()) {
            streams.Err << Program << ": " << (boardPath == "-" ? "standard input" : boardPath) << ": " << read.Error
                        << "\n";
            return SolveExitRefused;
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
        streams.Err << Program << ": internal error: " << error.what() << "\n";
        return SolveExitSoftware;
    }
    const std::string route = LoopRouteText(result.Loop);

    // The loop must score by the rules exactly what the solver says it does.
    const int rescored = EvaluateRouteText(route);
    if (rescored != result.Score) {
        streams.Err << Program << ": internal error: the solver's loop scores " << rescored << " by the rules, not "
                    << result.Score << ": " << route << "\n";
        return SolveExitSoftware;
    }

    const int cells = static_cast<int>(result.Loop.size()) - 1;
    if (json) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.3f", result.Seconds);
        streams.Out << "{\"score\": " << result.Score << ", \"route\": \"" << route << "\", \"cells\": " << cells
                    << ", \"optimal\": " << (result.Optimal ? "true" : "false")
                    << ", \"bound\": " << (result.Optimal ? result.Score : std::max(result.Stats.Bound, result.Score))
                    << ", \"seconds\": " << seconds << "}\n";
    } else {
        streams.Out << "score " << result.Score << ", " << cells << " cells, "
                    << (result.Optimal                               ? "proven optimal"
                           : result.Stopped == TSolveStop::TimeLimit ? "not proven optimal (time limit reached)"
                                                                     : "not proven optimal (memory limit reached)")
                    << "\n"
                    << route << "\n";
    }
    if (pictureGiven) {
        // Drawn from the rescoring above, which left the loop as the evaluated route.
        const std::string failure = WriteEvaluatedRoutePng(std::string(picture));
        if (!failure.empty()) {
            streams.Err << Program << ": " << picture << ": " << failure << "\n";
            return SolveExitRefused;
        }
    }
    return SolveExitOk;
}
