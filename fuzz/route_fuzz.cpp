// SPDX-License-Identifier: MIT
// Any bytes as route text. The reader and the rules must stay inside their
// tables, the list of lines, the line source (handed only the characters
// that matter) and the one-text entry points must agree, a route that scores
// must be a legal loop when checked from its cells alone, and the words must
// explain whatever trace is left.
#include "evaluation/evaluation.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Require(bool holds)
{
    if (!holds)
        std::abort();
}

struct TOutcome {
    int score;
    int len;
    TRouteStep route[MaxRouteLen + 1];
};

TOutcome FromLines;
TOutcome FromSource;
TOutcome FromText;
int BoardPoints = 0;

void Keep(TOutcome& out, int score)
{
    out.score = score;
    out.len = RouteLen;
    for (int k = 1; k <= RouteLen && k <= MaxRouteLen; ++k)
        out.route[k] = Route[k];
}

bool OnBoard(const TRouteStep& step)
{
    return step.Row >= 1 && step.Row <= BoardSize && step.Col >= 1 && step.Col <= BoardSize;
}

bool IsHouse(const TRouteStep& step) { return step.Row == HouseRow && step.Col == HouseCol; }

bool Neighbours(const TRouteStep& a, const TRouteStep& b)
{
    return std::abs(a.Row - b.Row) + std::abs(a.Col - b.Col) == 1;
}

// Whether the route turns in the cell of entry k, from the cells before and
// after it: straight on keeps exactly one coordinate, a corner keeps none,
// and stepping back to where it came from keeps both and counts as a turn.
bool TurnsAt(const TOutcome& out, int k)
{
    const TRouteStep& before = out.route[k - 1];
    const TRouteStep& after = out.route[k + 1];
    return (before.Row == after.Row) == (before.Col == after.Col);
}

void RequireLegalLoop(const TOutcome& out)
{
    Require(out.len >= 3);
    Require(IsHouse(out.route[1]) && IsHouse(out.route[out.len]));
    bool seen[BoardSize + 1][BoardSize + 1] = {};
    int points = 0;
    for (int k = 1; k < out.len; ++k) {
        const TRouteStep& step = out.route[k];
        Require(Neighbours(step, out.route[k + 1]));
        Require(!seen[step.Row][step.Col]);
        seen[step.Row][step.Col] = true;
        const char kind = Field[step.Row][step.Col];
        points += CellPoints(kind);
        if (kind == RedFlower || kind == BlueFlower)
            Require(k >= 3 && k <= out.len - 2);  // no flower stands beside the house
        if (kind == RedFlower)
            Require(!TurnsAt(out, k) && (TurnsAt(out, k - 1) || TurnsAt(out, k + 1)));
        else if (kind == BlueFlower)
            Require(TurnsAt(out, k) && !TurnsAt(out, k - 1) && !TurnsAt(out, k + 1));
    }
    Require(out.score == points);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FillField();
    for (int row = 1; row <= BoardSize; ++row)
        for (int col = 1; col <= BoardSize; ++col)
            BoardPoints += CellPoints(Field[row][col]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> lines;
    for (std::string_view rest = text; !rest.empty();) {
        const auto end = rest.find('\n');
        lines.push_back(rest.substr(0, end));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }

    Keep(FromLines, EvaluateRoute(lines));
    // The source hands out each line as a tool may, to keep a long one small:
    // its route characters alone, cut after RouteCharactersRead of them.
    std::size_t handedOut = 0;
    Keep(FromSource, EvaluateRoute([&](std::string& line) {
        if (handedOut == lines.size())
            return false;
        line.clear();
        for (const char c : lines[handedOut++])
            if (IsRouteCharacter(c) && line.size() < RouteCharactersRead)
                line += c;
        return true;
    }));
    Keep(FromText, EvaluateRouteText(text));

    // The words, over the trace and the kept entries of the last evaluation.
    Require(BreakSentence(Trace, KeptSteps()).empty() == (Trace.Break == TRouteBreak::None));
    Require(StopSentence(Trace, KeptSteps()).empty() == (Trace.Stop == TReadStop::EndOfText));
    Require(BreakCode(Trace.Break) != "unknown" && StopCode(Trace.Stop) != "unknown");

    Require(FromLines.score == FromText.score && FromLines.len == FromText.len);
    Require(FromSource.score == FromText.score && FromSource.len == FromText.len);
    Require(FromLines.len >= 0 && FromLines.len <= MaxRouteLen);
    Require(FromLines.score >= 0 && FromLines.score <= BoardPoints);
    for (int k = 1; k <= FromLines.len; ++k) {
        Require(OnBoard(FromLines.route[k]));
        Require(FromLines.route[k].Row == FromText.route[k].Row);
        Require(FromLines.route[k].Col == FromText.route[k].Col);
        Require(FromSource.route[k].Row == FromText.route[k].Row);
        Require(FromSource.route[k].Col == FromText.route[k].Col);
    }
    if (FromLines.score > 0)
        RequireLegalLoop(FromLines);

    // Each kept cell's name reads back as that cell.
    for (int k = 1; k <= FromLines.len; ++k) {
        RouteLen = 0;
        ResetVisited();
        ReadRouteText(CellName(FromLines.route[k].Row, FromLines.route[k].Col));
        Require(RouteLen == 1 && Route[1].Row == FromLines.route[k].Row && Route[1].Col == FromLines.route[k].Col);
    }
    return 0;
}
