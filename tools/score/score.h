// lorvane-score: scores route texts from files and explains the result.
//
// The whole program lives here so that tests and benchmarks run it in-process
// with streams of their own; main() only hands over the real ones.
#pragma once

#include "evaluation.h"

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int ScoreExitOk = 0;
inline constexpr int ScoreExitUnreadable = 2;  // a file could not be read, or the output not written
inline constexpr int ScoreExitUsage = 64;

// The --help text.
extern const std::string_view ScoreUsage;

struct TScoreStreams {
    std::istream* In;  // standard input; nullptr reads file descriptor 0 directly
    std::ostream& Out;
    std::ostream& Err;
};

// args are the command-line arguments after the program name. Returns the
// exit status.
int RunScore(std::span<const std::string_view> args, TScoreStreams streams);

// What one evaluation left behind, taken before the next one overwrites it.
struct TRouteReport {
    int Score = 0;
    std::vector<TRouteStep> Steps;  // the kept entries, Route[1] to Route[RouteLen]
    TEvaluationTrace Trace{};
};

// Evaluates one route text (lines end in "\n", no wrapping). Fills Field first.
TRouteReport DescribeRoute(std::string_view text);

// "g7", "a13"; also the off-board "g20" that the reader refuses.
std::string CellName(int row, int col);

// Points of each cell of a scoring loop, the house first with 0: entries 1 to
// RouteLen - 1, so they add up to the score. Empty for a route that scores 0.
std::vector<int> LoopPoints(const TRouteReport& report);

// Stable codes and plain sentences. The code of TRouteBreak::None is "none"
// and that of TReadStop::EndOfText "end-of-text"; neither has a sentence.
std::string_view BreakCode(TRouteBreak why);
std::string BreakMessage(const TRouteReport& report);
std::string_view StopCode(TReadStop why);
std::string StopMessage(const TRouteReport& report);

// A JSON string literal, quotes included. Bytes that are not valid UTF-8
// become U+FFFD, one for each such byte, so the result is always valid UTF-8.
std::string JsonString(std::string_view text);
