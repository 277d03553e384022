// SPDX-License-Identifier: MIT
// The command line of lorvane-score.
#include "score/score.h"

#include "cli/options.h"
#include "cli/picture.h"
#include "platform/files/errors.h"
#include "score/report.h"
#include "score/route_source.h"

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Turns the command line into a sequence of scored routes, one per FILE, and an exit status.
// RunScore builds the tool around the caller's streams and runs Score under RunGuarded. Score
// settles the options, the list of FILEs and the picture targets first, and only then calls
// ScoreOne for each FILE in the order given. ScoreOne pulls lines from the shared TRouteSource
// into a report, writes it in the chosen format and then draws the picture. A FILE that fails
// turns the exit status to failure but does not stop the ones after it.
constexpr std::string_view ProgramName = "lorvane-score";

// The formats exclude one another, so one value is enough: Json stands for both options when
// --explain and --json are given together.
enum class TFormat { Plain, Explain, Json };

// Scores one FILE and draws its picture, unless `picture` is empty; false
// when it could not be read or the picture not written.
bool ScoreOne(
    const TTool& tool, TRouteSource& source, std::string_view name, TFormat format, const std::string& picture)
{
    // The name alone decides, so a file that is really called "-" has to be given with a path,
    // such as "./-".
    if (name == "-") {
        if (const std::string problem = tool.StandardInputProblem(); !problem.empty()) {
            tool.Tell(problem);
            return false;
        }
    }
    // Only a failure to open is turned into a message here; any other exception leaves ScoreOne
    // and Score and ends the whole run in RunGuarded.
    try {
        if (name == "-")
            source.StartStream(tool.Streams().In);
        else
            source.StartFile(std::string(name));
    } catch (const EFileOpenError& error) {
        tool.Tell(name, error.Reason());
        return false;
    }
    const TRouteReport report = DescribeRoute([&source](std::string& line) { return source.NextLine(line); });
    // The route's reading may end before the text does, while standard input is promised to be
    // read to its end, so the rest is taken here.
    source.DrainStream();
    // Asked only after the reading and the draining, and before anything is written: a route cut
    // short by a read error would otherwise be printed with a score as if it were whole.
    if (!source.Failure().empty()) {
        tool.Tell(name == "-" ? "standard input" : name, source.Failure());
        return false;
    }
    switch (format) {
    case TFormat::Plain: WritePlain(tool.Out(), name, report); break;
    case TFormat::Explain: WriteExplained(tool.Out(), name, report); break;
    case TFormat::Json: WriteJson(tool.Out(), name, report); break;
    }
    // The score is already written at this point, so a picture that fails makes this FILE count as
    // failed without taking its score line back.
    return picture.empty() || WritePicture(tool, picture);
}

int Score(const TTool& tool, std::span<const std::string_view> args)
{
    TFormat format = TFormat::Plain;
    TPictureOption picture;
    TOptionReader options(args);
    while (options.Next()) {
        // Takes effect only over Plain, while --json overwrites whatever is set, so "--explain
        // --json" and "--json --explain" both end as Json.
        if (options.Is("--explain")) {
            if (format == TFormat::Plain)
                format = TFormat::Explain;
        } else if (options.Is("--json")) {
            format = TFormat::Json;
        } else if (options.Takes("--picture")) {
            // Take answers with the text of a refusal, empty when the value was accepted;
            // returning here leaves before any FILE is opened.
            if (const std::string refusal = picture.Take(options, "a file or directory name"); !refusal.empty())
                return tool.Refuse(refusal);
        } else if (options.Is("--help") || options.Is("-h")) {
            // Answered as soon as it is met, without looking at later arguments: "--help --bogus"
            // writes the help, while "--bogus --help" is refused.
            return tool.Answer(ScoreUsage);
        } else if (options.Is("--version")) {
            return tool.AnswerVersion();
        } else {
            return tool.Refuse(options.Unrecognized());
        }
    }
    std::vector<std::string_view> files = options.Operands();
    // From here on there is at least one FILE, so standard input needs no separate path below.
    if (files.empty())
        files.push_back("-");
    // Runs parallel to files: pictures[i] belongs to files[i], and an empty string means no
    // picture, which is what every entry stays without --picture.
    std::vector<std::string> pictures(files.size());
    if (picture.Value) {
        // All targets are planned together and before the first score, since two FILEs may clash
        // over one picture and a target may be one of the FILEs, or the file behind standard
        // input.
        TPicturePlan plan = PlanPictures(*picture.Value, files, TPictureFolders::Allowed, tool.Streams().InFile);
        if (const std::optional<int> status = Unfit(tool, plan))
            return *status;
        pictures = std::move(plan.Targets);
    }

    int status = ExitOk;
    TRouteSource source;
    // A failure is remembered and never reset: if the second of three FILEs cannot be read, the
    // third is still scored and the status stays ExitFailure.
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!ScoreOne(tool, source, files[i], format, pictures[i]))
            status = ExitFailure;
    return tool.Finish(status);
}

}  // namespace

int RunScore(std::span<const std::string_view> args, TScoreStreams streams)
{
    const TTool tool(ProgramName, streams);
    // Score does all its work inside the guard, option parsing and picture planning included, so
    // running out of memory there is covered as well as during the scoring.
    return RunGuarded(tool, [&] { return Score(tool, args); });
}
