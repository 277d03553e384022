// SPDX-License-Identifier: MIT
#include "score/report.h"

#include "board_on_field.h"
#include "cli/json.h"

#include <cstddef>
#include <ostream>

namespace {

// Turns one evaluation into a report and writes that report as a score line, an explanation or a
// JSON object. The evaluation leaves its kept steps and trace in global state, so DescribeRoute
// evaluates and Keep copies them at once; the writers then work from the copy. LoopPoints is the
// exception, as it reads cell values from the global Field when it is called. The plain and
// explained forms share WritePlain, and the explained and JSON forms share LoopPoints.
TRouteReport Keep(int score)
{
    TRouteReport report;
    report.Score = score;
    const RouteSteps kept = KeptSteps();
    report.Steps.assign(kept.begin(), kept.end());
    report.Trace = Trace;
    return report;
}

}  // namespace

TRouteReport DescribeRoute(const RouteLineSource& lines)
{
    // Named so that it lives until the report is filled; a temporary would be gone before the
    // evaluation began.
    const TBoardOnField own;
    return Keep(EvaluateRoute(lines));
}

TRouteReport DescribeRoute(std::string_view text)
{
    const TBoardOnField own;
    return Keep(EvaluateRouteText(text));
}

std::vector<int> LoopPoints(const TRouteReport& report)
{
    // A scoring route of 5 steps gives 4 points. The loop tests i + 1 against the size because
    // size() - 1 would wrap round on an empty route.
    std::vector<int> points;
    if (report.Score == 0)
        return points;
    // The closing house is the first cell again and is not counted twice.
    for (std::size_t i = 0; i + 1 < report.Steps.size(); ++i)
        points.push_back(CellPoints(Field[report.Steps[i].Row][report.Steps[i].Col]));
    return points;
}

namespace {

const TRouteStep* BreakStep(const TRouteReport& report)
{
    // Entries count from 1: with 5 steps, entry 5 is Steps[4], while 0 and 6 give nullptr.
    const int entry = report.Trace.BreakEntry;
    if (entry < 1 || entry > static_cast<int>(report.Steps.size()))
        return nullptr;
    return &report.Steps[static_cast<std::size_t>(entry - 1)];
}

void WriteCell(TJsonWriter& json, int row, int col) { json.String(CellName(row, col)); }

void WriteReason(TJsonWriter& json, const TRouteReport& report)
{
    const TEvaluationTrace& trace = report.Trace;
    if (trace.Break == TRouteBreak::None) {
        json.Null();
        return;
    }
    json.BeginObject().Key("code").String(BreakCode(trace.Break));
    json.Key("message").String(BreakSentence(trace, report.Steps)).Key("entry");
    // Both branches write "entry" and "cell", null where no step belongs to the break, so the
    // object has the same keys either way.
    if (const TRouteStep* step = BreakStep(report)) {
        json.Number(trace.BreakEntry).Key("cell");
        WriteCell(json, step->Row, step->Col);
    } else {
        json.Null().Key("cell").Null();
    }
    json.Key("next");
    if (trace.Break == TRouteBreak::NotNeighbour)
        WriteCell(json, trace.NextRow, trace.NextCol);
    else
        json.Null();
    json.EndObject();
}

void WritePoints(TJsonWriter& json, const TRouteReport& report)
{
    const std::vector<int> points = LoopPoints(report);
    if (points.empty()) {
        json.Null();
        return;
    }
    json.BeginList();
    for (std::size_t i = 0; i < points.size(); ++i) {
        json.BeginObject().Key("cell");
        // Point i belongs to step i, since LoopPoints starts at the first step and leaves out only
        // the last.
        WriteCell(json, report.Steps[i].Row, report.Steps[i].Col);
        json.Key("points").Number(points[i]).EndObject();
    }
    json.EndList();
}

void WriteStop(TJsonWriter& json, const TRouteReport& report)
{
    const TEvaluationTrace& trace = report.Trace;
    if (trace.Stop == TReadStop::EndOfText) {
        json.Null();
        return;
    }
    json.BeginObject().Key("code").String(StopCode(trace.Stop));
    json.Key("message").String(StopSentence(trace, report.Steps)).Key("line").Number(trace.StopLine).Key("cell");
    if (StopHasCell(trace.Stop))
        WriteCell(json, trace.StopRow, trace.StopCol);
    else
        json.Null();
    json.EndObject();
}

}  // namespace

void WritePlain(std::ostream& out, std::string_view name, const TRouteReport& report)
{
    out << name << ": " << report.Score << '\n';
}

void WriteExplained(std::ostream& out, std::string_view name, const TRouteReport& report)
{
    WritePlain(out, name, report);
    out << "  entries: " << report.Steps.size() << "\n  cells:";
    for (const TRouteStep& step : report.Steps) {
        out << ' ' << CellName(step.Row, step.Col);
    }
    out << '\n';
    if (report.Trace.Break != TRouteBreak::None)
        out << "  reason: " << BreakCode(report.Trace.Break) << ": " << BreakSentence(report.Trace, report.Steps)
            << '\n';
    // Empty for a route that scores 0, which then gets no points line.
    const std::vector<int> points = LoopPoints(report);
    if (!points.empty()) {
        out << "  points:";
        for (std::size_t i = 0; i < points.size(); ++i) {
            out << ' ' << CellName(report.Steps[i].Row, report.Steps[i].Col) << '=' << points[i];
        }
        out << '\n';
    }
    if (report.Trace.Stop != TReadStop::EndOfText)
        out << "  reading: stopped at line " << report.Trace.StopLine << ": "
            << StopSentence(report.Trace, report.Steps) << '\n';
}

void WriteJson(std::ostream& out, std::string_view name, const TRouteReport& report)
{
    TJsonWriter json(out);
    json.BeginObject().Key("file").String(name).Key("score").Number(report.Score);
    json.Key("route_len").Number(report.Steps.size()).Key("cells").BeginList();
    for (const TRouteStep& step : report.Steps)
        WriteCell(json, step.Row, step.Col);
    // The helpers below write only a value, null included, so a key has to come before each call.
    json.EndList().Key("reason");
    WriteReason(json, report);
    json.Key("points");
    WritePoints(json, report);
    json.Key("stop");
    WriteStop(json, report);
    json.EndObject();
    out << '\n';
}
