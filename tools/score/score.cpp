// SPDX-License-Identifier: MIT
// The command line of lorvane-score.
#include "score.h"

#include "errors.h"
#include "pictures.h"
#include "report.h"
#include "route_picture.h"
#include "route_source.h"

#include <istream>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Turns the command line into one pass over the FILEs and an exit status. Score reads all options
// and plans the pictures before it opens a FILE, so a wrong command line scores nothing. ScoreOne
// then takes each FILE through the shared source, the evaluation, the chosen writer and the
// picture, in that order; a failure is told on Err and the next FILE still gets its turn. RunScore
// stands around it all to turn a lack of memory into its own status.
constexpr std::string_view ProgramName = "lorvane-score";

enum class TFormat { Plain, Explain, Json };

// Returns the failure status so that a caller can complain and leave in one statement. It is used
// only before results are written, so there is no output to flush.
int Refuse(TScoreStreams streams, std::string_view why)
{
    streams.Err << ProgramName << ": " << why << "\n"
                << "Try '" << ProgramName << " --help' for more information.\n";
    return ScoreExitFailure;
}

int Finish(TScoreStreams streams, int status)
{
    // Output is buffered, so a full disk may show only at this flush. Help, version and scoring
    // all leave through here, and a failed write overrides a status of success.
    streams.Out.flush();
    if (streams.Out)
        return status;
    streams.Err << ProgramName << ": the output could not be written\n";
    return ScoreExitFailure;
}

// Scores one FILE and draws its picture, unless `picture` is empty; false
// when it could not be read or the picture not written.
bool ScoreOne(
    TRouteSource& source, std::string_view name, TFormat format, const std::string& picture, TScoreStreams streams)
{
    // Asked before the stream is touched, so a closed standard input is an error and not an empty
    // route that scores 0.
    if (name == "-" && streams.InClosed) {
        streams.Err << ProgramName << ": standard input is closed\n";
        return false;
    }
    try {
        if (name == "-")
            source.StartStream(streams.In);
        else
            source.StartFile(std::string(name));
    } catch (const EFileOpenError& error) {
        streams.Err << ProgramName << ": " << name << ": " << error.Reason() << '\n';
        return false;
    }
    // The evaluation pulls lines through this function, so a file is read no further than the
    // evaluation asks.
    const TRouteReport report = DescribeRoute([&source](std::string& line) { return source.NextLine(line); });
    // Must come before the failure test, since an error in the unread rest of standard input turns
    // up only while draining.
    source.DrainStream();
    // To the evaluation a read error looks like the end of the text, so the report may cover half
    // a route. Leaving here keeps that score out of the output.
    if (!source.Failure().empty()) {
        streams.Err << ProgramName << ": " << (name == "-" ? "standard input" : name) << ": " << source.Failure()
                    << '\n';
        return false;
    }
    switch (format) {
    case TFormat::Plain: WritePlain(streams.Out, name, report); break;
    case TFormat::Explain: WriteExplained(streams.Out, name, report); break;
    case TFormat::Json: WriteJson(streams.Out, name, report); break;
    }
    if (!picture.empty()) {
        // Gets a file name and no route, so it depends on what the last evaluation left behind and
        // must run before the next FILE is evaluated. The score is already written by then, and a
        // failed picture does not take it back.
        const std::string failure = WriteEvaluatedRoutePng(picture);
        if (!failure.empty()) {
            streams.Err << ProgramName << ": " << picture << ": " << failure << '\n';
            return false;
        }
    }
    return true;
}

int Score(std::span<const std::string_view> args, TScoreStreams streams)
{
    TFormat format = TFormat::Plain;
    std::vector<std::string_view> files;
    std::optional<std::string_view> picture;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // A lone "-" and an empty argument are shorter than two characters and so count as FILEs.
        if (optionsEnded || arg.size() < 2 || arg.front() != '-') {
            files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--explain") {
            // Does not replace Json, so the two options together give JSON in either order.
            if (format == TFormat::Plain)
                format = TFormat::Explain;
        } else if (arg == "--json") {
            format = TFormat::Json;
        } else if (arg == "--picture" || arg.starts_with("--picture=")) {
            const bool joined = arg != "--picture";
            if (picture)
                return Refuse(streams, "option '--picture' may be given only once");
            // Without this test args[++i] below would read past the last argument.
            if (!joined && i + 1 == args.size())
                return Refuse(streams, "option '--picture' needs a file or directory name");
            // The joined form is cut at the first "=", so --picture=a=b names a=b. The separate
            // form takes the next argument whatever it looks like, even "--json", and the
            // increment keeps the loop from reading it again.
            picture = joined ? arg.substr(arg.find('=') + 1) : args[++i];
            // An empty name has to be refused because ScoreOne takes it to mean that no picture is
            // wanted.
            if (picture->empty())
                return Refuse(streams, "option '--picture' needs a file or directory name");
        } else if (arg == "--help" || arg == "-h") {
            // Takes effect as soon as it is reached: a wrong option before it is refused, one
            // after it is not looked at.
            streams.Out << ScoreUsage;
            return Finish(streams, ScoreExitOk);
        } else if (arg == "--version") {
            streams.Out << ProgramName << ' ' << LORVANE_VERSION << '\n';
            return Finish(streams, ScoreExitOk);
        } else {
            return Refuse(streams, "unrecognized option '" + std::string(arg) + "'");
        }
    }
    // Done before the pictures are planned, so a picture directory with no FILE is refused just as
    // with an explicit "-".
    if (files.empty())
        files.push_back("-");
    // One empty name per FILE, so the loop below can index pictures with or without the option. A
    // plan without a refusal holds one target per FILE and keeps the indexes matched.
    std::vector<std::string> pictures(files.size());
    if (picture) {
        TPicturePlan plan = PlanPictures(*picture, files);
        if (!plan.Refusal.empty())
            return Refuse(streams, plan.Refusal);
        pictures = std::move(plan.Targets);
    }

    // Once a FILE fails the status stays a failure, whatever the later ones do.
    int status = ScoreExitOk;
    TRouteSource source;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!ScoreOne(source, files[i], format, pictures[i], streams))
            status = ScoreExitFailure;
    return Finish(streams, status);
}

}  // namespace

int RunScore(std::span<const std::string_view> args, TScoreStreams streams)
{
    // Catches lack of memory alone; other exceptions go on to the caller.
    try {
        return Score(args, streams);
    } catch (const std::bad_alloc&) {
        streams.Err << ProgramName << ": out of memory\n";
        return ScoreExitNoMemory;
    }
}
