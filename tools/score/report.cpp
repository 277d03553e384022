// SPDX-License-Identifier: MIT
#include "report.h"

#include "board_on_field.h"
#include "json.h"

#include <cstddef>
#include <ostream>

namespace {

// Evaluates one route and tells the outcome as a score line, an indented explanation or a JSON
// object. The evaluation leaves its steps and trace in program-wide state, and Keep copies them
// with the score into a report that outlives the next evaluation. The writers work from that
// report, and the two longer forms get their points from LoopPoints, which reads Field again. The
// board in Field while a report is written must therefore be the one the route was scored on.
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
    // Puts the program's board in Field before the evaluation and once more on leaving, also when
    // reading the lines throws.
    const TBoardOnField own;
    // The evaluation is the argument, so it has finished by the time Keep reads the trace and the
    // kept steps.
    return Keep(EvaluateRoute(lines));
}

TRouteReport DescribeRoute(std::string_view text)
{
    const TBoardOnField own;
    return Keep(EvaluateRouteText(text));
}

std::vector<int> LoopPoints(const TRouteReport& report)
{
    // For g7 f7 f8 g8 g7 the five entries give the four values 0, 1, 1, 1, which add up to the
    // score of 3.
    std::vector<int> points;
    if (report.Score == 0)
        return points;
    // The closing house is the first cell again and is not counted twice.
    for (std::size_t i = 0; i + 1 < report.Steps.size(); ++i)
        points.push_back(CellPoints(Field[report.Steps[i].Row][report.Steps[i].Col]));
    return points;
}

namespace {

// The name is not escaped here, which holds as long as CellName gives plain letters and digits
// such as g7.
void WriteJsonCell(std::ostream& out, int row, int col) { out << '"' << CellName(row, col) << '"'; }

const TRouteStep* BreakStep(const TRouteReport& report)
{
    // BreakEntry counts from 1, so entry 1 is Steps[0]. A value outside the kept entries, such as
    // 0 or any entry of an empty route, gives nullptr; the test is made on the signed value,
    // before the cast could turn a negative one into a huge index.
    const int entry = report.Trace.BreakEntry;
    if (entry < 1 || entry > static_cast<int>(report.Steps.size()))
        return nullptr;
    return &report.Steps[static_cast<std::size_t>(entry - 1)];
}

}  // namespace

void WritePlain(std::ostream& out, std::string_view name, const TRouteReport& report)
{
    out << name << ": " << report.Score << '\n';
}

void WriteExplained(std::ostream& out, std::string_view name, const TRouteReport& report)
{
    WritePlain(out, name, report);
    // The count includes the closing house, so a loop of four cells shows 5 entries.
    out << "  entries: " << report.Steps.size() << "\n  cells:";
    for (const TRouteStep& step : report.Steps) {
        out << ' ' << CellName(step.Row, step.Col);
    }
    out << '\n';
    if (report.Trace.Break != TRouteBreak::None)
        out << "  reason: " << BreakCode(report.Trace.Break) << ": " << BreakSentence(report.Trace, report.Steps)
            << '\n';
    // Points run parallel to Steps from the first entry and end one earlier, so one index serves
    // both.
    const std::vector<int> points = LoopPoints(report);
    if (!points.empty()) {
        out << "  points:";
        for (std::size_t i = 0; i < points.size(); ++i) {
            out << ' ' << CellName(report.Steps[i].Row, report.Steps[i].Col) << '=' << points[i];
        }
        out << '\n';
    }
    // Independent of the score: g7, f7, f8, g8, g7, f7 scores 3 and still reports that reading
    // stopped at the second f7.
    if (report.Trace.Stop != TReadStop::EndOfText)
        out << "  reading: stopped at line " << report.Trace.StopLine << ": "
            << StopSentence(report.Trace, report.Steps) << '\n';
}

void WriteJson(std::ostream& out, std::string_view name, const TRouteReport& report)
{
    const TEvaluationTrace& trace = report.Trace;
    // Fields are written in a fixed order and get null where they do not apply, so a reader can
    // count on each being there. The name comes from the command line and may hold quotes or line
    // breaks, hence JsonString.
    out << "{\"file\":" << JsonString(name) << ",\"score\":" << report.Score << ",\"route_len\":" << report.Steps.size()
        << ",\"cells\":[";
    for (std::size_t i = 0; i < report.Steps.size(); ++i) {
        if (i > 0)
            out << ',';
        WriteJsonCell(out, report.Steps[i].Row, report.Steps[i].Col);
    }
    out << "],\"reason\":";
    if (trace.Break == TRouteBreak::None) {
        out << "null";
    } else {
        // Codes go between the quotes as they are and must stay free of characters that JSON
        // escapes; the sentence goes through JsonString.
        out << "{\"code\":\"" << BreakCode(trace.Break)
            << "\",\"message\":" << JsonString(BreakSentence(trace, report.Steps)) << ",\"entry\":";
        // One test decides both fields, so entry and cell are either both given or both null.
        if (const TRouteStep* step = BreakStep(report)) {
            out << trace.BreakEntry << ",\"cell\":";
            WriteJsonCell(out, step->Row, step->Col);
        } else {
            out << "null,\"cell\":null";
        }
        out << ",\"next\":";
        // NextRow and NextCol are read for this break alone.
        if (trace.Break == TRouteBreak::NotNeighbour)
            WriteJsonCell(out, trace.NextRow, trace.NextCol);
        else
            out << "null";
        out << '}';
    }
    out << ",\"points\":";
    const std::vector<int> points = LoopPoints(report);
    // No points means a score of 0, which is told as null and not as an empty array.
    if (points.empty()) {
        out << "null";
    } else {
        out << '[';
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i > 0)
                out << ',';
            out << "{\"cell\":";
            WriteJsonCell(out, report.Steps[i].Row, report.Steps[i].Col);
            out << ",\"points\":" << points[i] << '}';
        }
        out << ']';
    }
    out << ",\"stop\":";
    if (trace.Stop == TReadStop::EndOfText) {
        out << "null";
    } else {
        out << "{\"code\":\"" << StopCode(trace.Stop)
            << "\",\"message\":" << JsonString(StopSentence(trace, report.Steps)) << ",\"line\":" << trace.StopLine
            << ",\"cell\":";
        if (StopHasCell(trace.Stop))
            WriteJsonCell(out, trace.StopRow, trace.StopCol);
        else
            out << "null";
        out << '}';
    }
    // JsonString escapes line breaks inside names and messages, so this newline marks the end of
    // the object and each object keeps to one line.
    out << "}\n";
}
