// SPDX-License-Identifier: MIT
#include "solve/solve_cli.h"

#include "solve/board_file.h"
#include "cli/json.h"
#include "cli/options.h"
#include "cli/picture.h"
#include "platform/files/errors.h"
#include "evaluation/evaluation.h"
#include "solve/solver.h"
#include "platform/files/whole_file.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <istream>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Carries one run from the command line to an exit status: Solve has the arguments read into a
// TSolveRequest, gets a board, finds the loop, checks its score and writes the answer. A step that
// has to end the run tells its reason and hands back a status or an empty optional, and Solve goes
// no further. The order matters, because the picture is drawn from what the rescoring in
// SolveAndCheck leaves in the route evaluation, not from anything passed along. Standard output
// gets the loop only after that check has agreed.
constexpr std::string_view Program = "lorvane-solve";

// The promises in this text are kept by code below: WriteResult holds to the two lines and to the
// order of the JSON fields, ParseSeconds to the form of SECONDS. A change to either needs the same
// change here.
constexpr std::string_view Help = R"help(NAME
    lorvane-solve - find the best loop on a Lorvane board and prove it best

SYNOPSIS
    lorvane-solve [--json] [--time-limit SECONDS] [--picture PICTURE] [--]
                  [BOARD]
    lorvane-solve --help | --version

DESCRIPTION
    Finds a loop of the highest score on the board and proves that none
    scores more. The loop is written as a route, which scores the same when
    typed into the window or given to lorvane-score.

    BOARD is a text file of 13 lines of 13 characters: space (empty), C (red
    flower), P (blue flower) and H (the house, in g7 with four empty
    neighbours). Lines may end in "\r\n"; a shorter line is filled up with
    spaces, and empty lines after the last are ignored. The board is read
    only as long as it can be valid: the first fault, in the order of
    reading, is told with its line and column, and nothing after it is
    read. A BOARD of "-" is read from standard input. Without BOARD, the
    program's own board is solved.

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

    --picture PICTURE
        Also write the board with the loop drawn on it, as the window draws
        the route after "Calc", to PICTURE as a PNG picture, replacing any
        file of that name. PICTURE ends in ".png" (or ".PNG"), such as
        loop.png. It never replaces BOARD (the file standard input reads
        included), under whatever name either goes by, nor anything that is
        no regular file (a pipe, a device), and its folder must be there;
        all this is checked before the search starts. The picture is written
        whole or not at all: into a new file beside it, which takes its name
        only once it is complete, so a picture that cannot be written leaves
        the one before it as it was.

    -h, --help
        Write this text to standard output and exit.

    --version
        Write the program's name and version to standard output and exit.

    --  The argument after it is BOARD, even one that begins with "-".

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

// Seconds above 0 as the help describes them: digits with at most one point
// among them. A limit too long to ever be reached is no limit: digits past
// what a double holds give +inf, which the search takes for none.
bool ParseSeconds(std::string_view text, double& seconds)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    // Without a point, point + 1 would wrap round to 0 and take the whole text as the fraction, so
    // that case is split off.
    const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
    // "0.5" splits into "0" and "5" and passes. ".5" has no whole part, "5." has an empty
    // fraction, and "1.2.3" leaves "2.3", whose point is no digit, so these are refused.
    if (whole.empty() || !std::ranges::all_of(whole, isDigit) ||
        (point != std::string_view::npos && (fraction.empty() || !std::ranges::all_of(fraction, isDigit))))
        return false;
    // strtod needs a terminating null, which a string_view does not promise, hence the copy. It
    // would also take signs, exponents and "inf", so the digit check has to come first.
    seconds = std::strtod(std::string(text).c_str(), nullptr);
    // "0" and "0.0" are all digits and get this far, but are refused here.
    return seconds > 0;
}

// Reads the board from `read` (which fills a buffer and says how much it
// gave, 0 at the end) until the end or until the verdict can no longer change.
template <class Read>
TBoardRead ReadBoard(Read read)
{
    TBoardReader reader;
    char buffer[1 << 16];
    // Asked before every read, so input that is already settled, even an endless one, costs no
    // further read.
    while (!reader.Decided()) {
        const std::size_t got = read(buffer, sizeof buffer);
        // A failed read that gives 0 bytes looks like the end here, so the caller has to check its
        // source for errors itself.
        if (got == 0)
            break;
        reader.Feed(std::string_view(buffer, got));
    }
    return reader.Finish();
}

constexpr std::string_view SecondsNeeded =
    "option '--time-limit' needs a number of seconds above 0, in digits such as 30 or 0.5";

// What the command line asks for.
struct TSolveRequest {
    bool Json = false;
    // 0 means no limit. ParseSeconds never accepts 0, so it can only come from leaving the option
    // out.
    double TimeLimit = 0;
    // A view holds no characters of its own, so the argument text must stay alive until the board
    // has been read.
    std::optional<std::string_view> Board;  // none: the program's own
    TPictureOption Picture;
    // Set only when a picture was asked for and its plan was accepted; Solve goes by Picture.Value
    // to tell.
    std::string PictureFile;
};

// Reads the command line into `request`; a status when the program has
// answered already (--help, --version) or refused it.
std::optional<int> ReadCommandLine(const TTool& tool, std::span<const std::string_view> args, TSolveRequest& request)
{
    TOptionReader options(args);
    // Arguments are dealt with from left to right and the first answer or refusal ends the
    // reading: "--json --help" gives the help, while an unknown option before --help is refused.
    while (options.Next()) {
        if (options.Is("--help") || options.Is("-h"))
            return tool.Answer(Help);
        if (options.Is("--version"))
            return tool.AnswerVersion();
        if (options.Is("--json")) {
            request.Json = true;
        } else if (options.Takes("--time-limit")) {
            const std::optional<std::string_view> value = options.Value();
            // A missing value and a malformed one get the same message. When the option is given
            // twice, the later value replaces the earlier one.
            if (!value || !ParseSeconds(*value, request.TimeLimit))
                return tool.Refuse(SecondsNeeded);
        } else if (options.Takes("--picture")) {
            if (const std::string refusal = request.Picture.Take(options, "a file name"); !refusal.empty())
                return tool.Refuse(refusal);
        } else {
            return tool.Refuse(options.Unrecognized());
        }
    }
    const std::vector<std::string_view>& boards = options.Operands();
    if (boards.size() > 1)
        return tool.Refuse("only one BOARD may be given");
    if (!boards.empty())
        request.Board = boards.front();
    if (request.Picture.Value) {
        // Planned before the search, so that a picture that cannot be written is refused before
        // any time goes into solving. The boards and the input file are handed over because the
        // picture must not replace the board being read.
        TPicturePlan plan =
            PlanPictures(*request.Picture.Value, boards, TPictureFolders::Refused, tool.Streams().InFile);
        if (const std::optional<int> status = Unfit(tool, plan))
            return *status;
        request.PictureFile = std::move(plan.Targets.front());
    }
    return std::nullopt;
}

// The board BOARD names, or why it cannot be had, said on standard error.
std::optional<TSolveBoard> ReadBoardArgument(const TTool& tool, std::string_view path)
{
    TBoardRead read;
    if (path == "-") {
        if (const std::string problem = tool.StandardInputProblem(); !problem.empty()) {
            tool.Tell(problem);
            return std::nullopt;
        }
        std::istream& in = tool.Streams().In;
        read = ReadBoard([&](char* buffer, std::size_t size) {
            in.read(buffer, static_cast<std::streamsize>(size));
            // The last block is mostly shorter than asked for, which sets the stream's fail bit,
            // yet gcount still tells what arrived: 182 bytes left give 182, and the next call
            // gives 0, which ends ReadBoard.
            return static_cast<std::size_t>(in.gcount());
        });
        // bad() and not fail(), since reaching the end of the input sets the fail bit as well. It
        // comes before the look at read.Error, so that a broken stream is not reported as a fault
        // in a board cut short.
        if (in.bad()) {
            tool.Tell("standard input", std::make_error_code(std::errc::io_error).message());
            return std::nullopt;
        }
    } else {
        // The try spans opening the file as well as reading it, so an error from either is told
        // under the same path.
        try {
            TInputFile file{std::string(path)};
            read = ReadBoard([&](char* buffer, std::size_t size) {
                return file.Read(reinterpret_cast<std::uint8_t*>(buffer), size);
            });
        } catch (const EPlatformError& error) {
            tool.Tell(path, error.Reason().empty() ? error.Message() : error.Reason());
            return std::nullopt;
        }
    }
    if (!read.Error.empty()) {
        tool.Tell(path == "-" ? "standard input" : path, read.Error);
        return std::nullopt;
    }
    return std::move(read.Board);
}

// Solves the board and scores the loop again by the rules, which leaves it
// as the evaluated route for the picture; a status when that fails.
std::optional<int> SolveAndCheck(const TTool& tool, const TSolveBoard& board, double timeLimit, TSolveResult& result)
{
    TSolveOptions options;
    options.TimeLimit = timeLimit;
    try {
        result = SolveLoop(board, options);
    } catch (const std::bad_alloc&) {
        // bad_alloc is a std::exception too, so this handler must stand before the next one, which
        // would turn lack of memory into an internal error. Thrown on, it leaves Solve and reaches
        // RunGuarded.
        throw;
    } catch (const std::exception& error) {
        // SolveLoop throws invalid_argument for a board it cannot take, and that ends here as
        // well, with the software status.
        tool.Tell(std::string("internal error: ") + error.what());
        return ExitSoftware;
    }
    const std::string route = LoopRouteText(result.Loop);
    // The block bounds the life of onField: the score is worked out while the board stands on
    // Field, and the program's own board is back before the comparison.
    const int rescored = [&] {
        const TBoardOnField onField = OnField(board);
        return EvaluateRouteText(route);
    }();
    // Any difference, up or down, ends the run before a loop is written. This checks the score
    // alone, not the claim that no loop scores more.
    if (rescored != result.Score) {
        tool.Tell("internal error: the solver's loop scores " + std::to_string(rescored) + " by the rules, not " +
                  std::to_string(result.Score) + ": " + route);
        return ExitSoftware;
    }
    return std::nullopt;
}

void WriteResult(std::ostream& out, const TSolveResult& result, bool json)
{
    const std::string route = LoopRouteText(result.Loop);
    if (!json) {
        // The house stands at both ends of Loop, so 155 entries are 154 cells, and the bare step
        // out and back, with 3 entries, counts as 2.
        const int cells = static_cast<int>(result.Loop.size()) - 1;
        out << "score " << result.Score << ", " << cells << " cells, "
            << (result.Optimal                               ? "proven optimal"
                   : result.Stopped == TSolveStop::TimeLimit ? "not proven optimal (time limit reached)"
                                                             : "not proven optimal (memory limit reached)")
            << "\n"
            << route << "\n";
        return;
    }
    TJsonWriter writer(out, TJsonWriter::TLayout::SpacedMembers);
    writer.BeginObject().Key("score").Number(result.Score).Key("route").String(route);
    writer.Key("route_len").Number(result.Loop.size()).Key("cells").BeginList();
    for (const TLoopCell& cell : result.Loop)
        writer.String(CellName(cell.Row, cell.Col));
    writer.EndList().Key("optimal").Bool(result.Optimal);
    // Stats.Bound stays at the limit known before the exact passes, which do not lower it. With a
    // bound of 232 and a loop of 228, a proven result writes 228 and a stopped one 232. The max
    // keeps the bound from ever being written below the score.
    writer.Key("bound").Number(result.Optimal ? result.Score : std::max(result.Stats.Bound, result.Score));
    writer.Key("seconds").Fixed(result.Seconds, 3).EndObject();
    out << "\n";
}

int Solve(const TTool& tool, std::span<const std::string_view> args)
{
    TSolveRequest request;
    if (const std::optional<int> answered = ReadCommandLine(tool, args, request))
        return *answered;
    TSolveBoard board;
    if (!request.Board) {
        board = OwnSolveBoard();
    } else if (std::optional<TSolveBoard> read = ReadBoardArgument(tool, *request.Board)) {
        board = std::move(*read);
    } else {
        // ReadBoardArgument has already told the reason, so only the status is left to give.
        return ExitFailure;
    }
    TSolveResult result;
    if (const std::optional<int> failed = SolveAndCheck(tool, board, request.TimeLimit, result))
        return *failed;
    WriteResult(tool.Out(), result, request.Json);
    // The loop is already written by now, so a picture that fails changes the status but does not
    // take the answer back. No other route may be evaluated between SolveAndCheck and this call,
    // as WritePicture is given only a file name. Without --picture nothing is drawn and that
    // counts as success.
    const bool drawn = !request.Picture.Value || WritePicture(tool, request.PictureFile);
    return tool.Finish(drawn ? ExitOk : ExitFailure);
}

}  // namespace

int RunSolve(std::span<const std::string_view> args, TSolveStreams streams)
{
    const TTool tool(Program, streams);
    // The whole run goes through RunGuarded, so what Solve lets through, such as the bad_alloc
    // thrown on by SolveAndCheck, arrives in one place.
    return RunGuarded(tool, [&] { return Solve(tool, args); });
}
