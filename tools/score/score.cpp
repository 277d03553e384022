// SPDX-License-Identifier: MIT
// The command line of lorvane-score.
#include "score.h"

#include "errors.h"
#include "report.h"
#include "route_source.h"

#include <istream>
#include <new>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr std::string_view ProgramName = "lorvane-score";

enum class TFormat { Plain, Explain, Json };

int UsageError(TScoreStreams streams, std::string_view arg)
{
    streams.Err << ProgramName << ": unrecognized option '" << arg << "'\n"
                << "Try '" << ProgramName << " --help' for more information.\n";
    return ScoreExitFailure;
}

int Finish(TScoreStreams streams, int status)
{
    streams.Out.flush();
    if (streams.Out)
        return status;
    streams.Err << ProgramName << ": the output could not be written\n";
    return ScoreExitFailure;
}

// Scores one FILE; false when it could not be read.
bool ScoreOne(TRouteSource& source, std::string_view name, TFormat format, TScoreStreams streams)
{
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
    const TRouteReport report = DescribeRoute([&source](std::string& line) { return source.NextLine(line); });
    source.DrainStream();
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
    return true;
}

int Score(std::span<const std::string_view> args, TScoreStreams streams)
{
    TFormat format = TFormat::Plain;
    std::vector<std::string_view> files;
    bool optionsEnded = false;
    for (std::string_view arg : args) {
        if (optionsEnded || arg.size() < 2 || arg.front() != '-') {
            files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--explain") {
            if (format == TFormat::Plain)
                format = TFormat::Explain;
        } else if (arg == "--json") {
            format = TFormat::Json;
        } else if (arg == "--help" || arg == "-h") {
            streams.Out << ScoreUsage;
            return Finish(streams, ScoreExitOk);
        } else if (arg == "--version") {
            streams.Out << ProgramName << ' ' << LORVANE_VERSION << '\n';
            return Finish(streams, ScoreExitOk);
        } else {
            return UsageError(streams, arg);
        }
    }
    if (files.empty())
        files.push_back("-");

    int status = ScoreExitOk;
    TRouteSource source;
    for (std::string_view name : files)
        if (!ScoreOne(source, name, format, streams))
            status = ScoreExitFailure;
    return Finish(streams, status);
}

}  // namespace

int RunScore(std::span<const std::string_view> args, TScoreStreams streams)
{
    try {
        return Score(args, streams);
    } catch (const std::bad_alloc&) {
        streams.Err << ProgramName << ": out of memory\n";
        return ScoreExitNoMemory;
    }
}
