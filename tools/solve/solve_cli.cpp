// SPDX-License-Identifier: MIT
#include "solve_cli.h"

#include "board_file.h"
#include "errors.h"
#include "evaluation.h"
#include "route_picture.h"
#include "solver.h"
#include "whole_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <istream>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr std::string_view Program = "lorvane-solve";

constexpr std::string_view Help = R"help(NAME
    lorvane-solve - find the best loop on a Lorvane board and prove it best

SYNOPSIS
    lorvane-solve [--json] [--time-limit SECONDS] [--picture FILE] [BOARD]
    lorvane-solve --help | --version

DESCRIPTION
    Finds a loop of the highest score on the board and proves that none
    scores more. The loop is written as a route, which scores the same when
    typed into the window or given to lorvane-score.

    BOARD is a text file of 13 lines of 13 characters: space (empty), C (red
    flower), P (blue flower) and H (the house, in g7 with four empty
    neighbours). Lines may end in "\r\n"; a shorter line is filled up with
    spaces, and empty lines after the last are ignored. A BOARD of "-" is
    read from standard input. Without BOARD, the program's own board is
    solved.

    Two lines go to standard output:

        score SCORE, N cells, proven optimal
        ROUTE

    N counts the cells of the loop, the house once. When the time limit or
    the search's memory runs out first, the loop is the best one found and
    the first line ends in "not proven optimal (time limit reached)" or
    "not proven optimal (memory limit reached)".

OPTIONS
    --json
        Instead, write one JSON object on one line, with these fields in
        this order:
            "score"      the loop's score
            "route"      the loop as a route text: "g7, f7, ..., g7"
            "route_len"  how many entries the route has, the house at both
                         ends: N + 1
            "cells"      the route's cells, as strings: ["g7","f7",...]
            "optimal"    true when no loop can score more
            "bound"      a score that no loop exceeds; the score itself
                         once it is proven
            "seconds"    the time the search took
        "route_len" and "cells" mean what they mean in lorvane-score.

    --time-limit SECONDS
        Stop after SECONDS of processor time spent on the search, not of
        time on the clock, with the best loop found so far; on a busy
        machine the search takes longer on the clock but does as much
        work. However short the limit, the first quick pass over the
        board always runs to its end, so the loop is never worse than the
        one that pass finds. SECONDS is a number above 0 written as
        digits, with at most one point between them, such as 30 or 0.5;
        signs, exponents, "inf" and the like are refused.

    --picture FILE
        Also write the board with the loop drawn on it, as the window draws
        the route after "Calc", to FILE as a PNG picture (replacing it).

    -h, --help
        Write this text to standard output and exit.

    --version
        Write the program's name and version to standard output and exit.

EXIT STATUS
    0   the loop was written, or --help or --version
    2   the command line was wrong, BOARD could not be read or was refused,
        or the output or the picture could not be written; one line naming
        the reason goes to standard error
    70  internal error: the loop does not score by the rules what the
        search says it does
    71  memory ran out (a line saying so goes to standard error)

EXAMPLES
    lorvane-solve
        The best loop on the program's own board:
            score 228, 154 cells, proven optimal
            g7, g8, f8, e8, e9, e10, ...

    lorvane-solve --json --time-limit 10 board.txt
        The best loop found within 10 seconds on the board in board.txt.

SEE ALSO
    lorvane(1), lorvane-score(1)
)help";

int Refuse(std::ostream& err, const std::string& why)
{
    err << Program << ": " << why << "\nTry '" << Program << " --help' for more information.\n";
    return SolveExitRefused;
}

// Seconds above 0 as the help describes them: digits with at most one point
// among them. A limit too long to ever be reached is no limit: digits past
// what a double holds give +inf, which the search takes for none.
bool ParseSeconds(std::string_view text, double& seconds)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
    if (whole.empty() || !std::ranges::all_of(whole, isDigit) ||
        (point != std::string_view::npos && (fraction.empty() || !std::ranges::all_of(fraction, isDigit))))
        return false;
    seconds = std::strtod(std::string(text).c_str(), nullptr);
    return seconds > 0;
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

// Flushes what was written; a failed write, which the streams only remember,
// is reported here once.
int Finish(TSolveStreams streams, int status)
{
    streams.Out.flush();
    if (streams.Out)
        return status;
    streams.Err << Program << ": the output could not be written\n";
    return SolveExitRefused;
}

std::string JsonCells(const std::vector<TLoopCell>& loop)
{
    std::string json = "[";
    for (const TLoopCell& cell : loop) {
        if (json.size() > 1)
            json += ',';
        json += '"' + CellName(cell.Row, cell.Col) + '"';
    }
    return json + ']';
}

int Solve(std::span<const std::string_view> args, TSolveStreams streams)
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
            return Finish(streams, SolveExitOk);
        }
        if (arg == "--version") {
            streams.Out << Program << " " << LORVANE_VERSION << "\n";
            return Finish(streams, SolveExitOk);
        }
        if (arg == "--json") {
            json = true;
        } else if (arg == "--time-limit" || arg.starts_with("--time-limit=")) {
            const bool joined = arg != "--time-limit";
            if (!joined && i + 1 == args.size())
                return Refuse(streams.Err,
                    "option '--time-limit' needs a number of seconds above 0, in digits such as 30 or 0.5");
            const std::string_view value = joined ? arg.substr(arg.find('=') + 1) : args[++i];
            if (!ParseSeconds(value, timeLimit))
                return Refuse(streams.Err,
                    "option '--time-limit' needs a number of seconds above 0, in digits such as 30 or 0.5");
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
            if (streams.InClosed) {
                streams.Err << Program << ": standard input is closed\n";
                return SolveExitRefused;
            }
            read = ReadBoard([&](char* buffer, std::size_t size) {
                streams.In.read(buffer, static_cast<std::streamsize>(size));
                return static_cast<std::size_t>(streams.In.gcount());
            });
            if (streams.In.bad()) {
                streams.Err << Program << ": standard input: " << std::make_error_code(std::errc::io_error).message()
                            << "\n";
                return SolveExitRefused;
            }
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

    TSolveOptions options;
    options.TimeLimit = timeLimit;
    TSolveResult result;
    try {
        result = SolveLoop(board, options);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        streams.Err << Program << ": internal error: " << error.what() << "\n";
        return SolveExitSoftware;
    }
    const std::string route = LoopRouteText(result.Loop);

    // The loop must score by the rules exactly what the solver says it does.
    const int rescored = [&] {
        const TBoardOnField onField = OnField(board);
        return EvaluateRouteText(route);
    }();
    if (rescored != result.Score) {
        streams.Err << Program << ": internal error: the solver's loop scores " << rescored << " by the rules, not "
                    << result.Score << ": " << route << "\n";
        return SolveExitSoftware;
    }

    const int cells = static_cast<int>(result.Loop.size()) - 1;
    if (json) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.3f", result.Seconds);
        streams.Out << "{\"score\": " << result.Score << ", \"route\": \"" << route
                    << "\", \"route_len\": " << result.Loop.size() << ", \"cells\": " << JsonCells(result.Loop)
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
    return Finish(streams, SolveExitOk);
}

}  // namespace

int RunSolve(std::span<const std::string_view> args, TSolveStreams streams)
{
    try {
        return Solve(args, streams);
    } catch (const std::bad_alloc&) {
        streams.Err << Program << ": out of memory\n";
        return SolveExitNoMemory;
    }
}
