// SPDX-License-Identifier: MIT
// What lorvane-score tells about one route: the score line, the explanation
// and the JSON object.
#pragma once

#include "evaluation/evaluation.h"

#include <iosfwd>
#include <string_view>
#include <vector>

// What one evaluation left behind, taken before the next one overwrites it.
struct TRouteReport {
    int Score = 0;
    std::vector<TRouteStep> Steps;  // the kept entries, Route[1] to Route[RouteLen]
    TEvaluationTrace Trace{};
};

// Evaluates one route, its lines from the source or from one text whose lines
// end in "\n" (no wrapping), on the program's own board.
TRouteReport DescribeRoute(const RouteLineSource& lines);
TRouteReport DescribeRoute(std::string_view text);

// Points of each cell of a scoring loop, the house first with 0: entries 1 to
// RouteLen - 1, so they add up to the score. Empty for a route that scores 0.
std::vector<int> LoopPoints(const TRouteReport& report);

void WritePlain(std::ostream& out, std::string_view name, const TRouteReport& report);
void WriteExplained(std::ostream& out, std::string_view name, const TRouteReport& report);
void WriteJson(std::ostream& out, std::string_view name, const TRouteReport& report);
