// SPDX-License-Identifier: MIT
// The cost of one "Calc" evaluation: the start-up example, the longest route
// the reader can hold, and a large paste that the reader has to scan to the end.
#include "evaluation/evaluation.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// The lines of a text box, kept alive next to the views EvaluateRoute takes.
struct TLines {
    std::vector<std::string> text;
    std::vector<std::string_view> views;

    void Add(std::string line) { text.push_back(std::move(line)); }
    RouteLines View()
    {
        views.assign(text.begin(), text.end());
        return views;
    }
};

// An outward spiral from the house covers all 169 cells with steps to
// neighbours only (runs of 1, 1, 2, 2, ..., 12, 12 and a last 12); naming the
// house again after it gives 170 entries, every step of which gets checked.
TLines SpiralFromTheHouse()
{
    std::vector<std::string> cells{CellName(HouseRow, HouseCol)};
    const int dRow[4] = {0, 1, 0, -1};  // right, down, left, up
    const int dCol[4] = {1, 0, -1, 0};
    int row = HouseRow, col = HouseCol, dir = 0;
    for (int run = 1; run < BoardSize; ++run)
        for (int twice = 0; twice < (run == BoardSize - 1 ? 3 : 2); ++twice, dir = (dir + 1) % 4)
            for (int i = 0; i < run; ++i) {
                row += dRow[dir];
                col += dCol[dir];
                cells.push_back(CellName(row, col));
            }
    cells.push_back(CellName(HouseRow, HouseCol));

    TLines lines;
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        line += cells[i];
        if (i + 1 < cells.size())
            line += ", ";
        if (line.size() >= 40) {
            lines.Add(std::move(line));
            line.clear();
        }
    }
    if (!line.empty())
        lines.Add(std::move(line));
    return lines;
}

// About `bytes` of pasted prose: lines of words made of the letters N to Z and
// separators, which the reader drops one by one without ever stopping. The
// example route opens the text and its closing g7 is the very last line, so
// the score is 18 only if everything was read.
TLines PastedText(std::size_t bytes)
{
    TLines lines;
    lines.Add("g7, f7, f8, f9, g9, h9, i9, j9, j8, j7, i7, h7,");
    std::size_t size = lines.text.back().size() + 1;
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 16;
    };
    const std::string_view separators = " , ; . - ";
    while (size < bytes) {
        std::string line;
        while (line.size() < 44) {
            const unsigned length = 2 + next() % 7;
            for (unsigned i = 0; i < length; ++i) {
                const char letter = static_cast<char>('n' + next() % 13);
                line += next() % 8 == 0 ? static_cast<char>(letter - 32) : letter;
            }
            line += separators[next() % separators.size()];
            line += ' ';
        }
        size += line.size() + 1;
        lines.Add(std::move(line));
    }
    lines.Add("g7");
    return lines;
}

std::string Joined(const TLines& lines)
{
    std::string text;
    for (const std::string& line : lines.text) {
        text += line;
        text += '\n';
    }
    return text;
}

void EvaluateExample(benchmark::State& state)
{
    FillField();
    const std::string_view lines[] = {"g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,", "i7, h7, g7"};
    if (EvaluateRoute(lines) != 18 || RouteLen != 13) {
        state.SkipWithError("the example does not score 18");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(EvaluateRoute(lines));
}
BENCHMARK(EvaluateExample);

void EvaluateLongestRoute(benchmark::State& state)
{
    FillField();
    TLines spiral = SpiralFromTheHouse();
    const RouteLines lines = spiral.View();
    ResetVisited();
    RouteLen = 0;
    ReadRoute(lines);
    if (RouteLen != MaxRouteLen || Trace.Stop != TReadStop::EndOfText) {
        state.SkipWithError("the spiral does not read as 170 entries");
        return;
    }
    // Every step but the last one back to the house goes to a neighbour.
    EvaluateRoute(lines);
    if (RouteLen != MaxRouteLen - 1) {
        state.SkipWithError("the spiral is not cut at its last step");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(EvaluateRoute(lines));
}
BENCHMARK(EvaluateLongestRoute);

void EvaluatePastedText(benchmark::State& state)
{
    FillField();
    TLines pasted = PastedText(static_cast<std::size_t>(state.range(0)));
    const RouteLines lines = pasted.View();
    std::size_t bytes = 0;
    for (const std::string& line : pasted.text)
        bytes += line.size() + 1;
    if (EvaluateRoute(lines) != 18 || Trace.Stop != TReadStop::EndOfText) {
        state.SkipWithError("the pasted text was not read to its end");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(EvaluateRoute(lines));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetComplexityN(static_cast<std::int64_t>(bytes));
}
BENCHMARK(EvaluatePastedText)
    ->RangeMultiplier(4)
    ->Range(256 << 10, 4 << 20)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// The same paste handed over as one text, split at "\n" by the evaluation.
void EvaluatePastedTextAsOneText(benchmark::State& state)
{
    FillField();
    const std::string text = Joined(PastedText(static_cast<std::size_t>(state.range(0))));
    if (EvaluateRouteText(text) != 18 || Trace.Stop != TReadStop::EndOfText) {
        state.SkipWithError("the pasted text was not read to its end");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(EvaluateRouteText(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(static_cast<std::int64_t>(text.size()));
}
BENCHMARK(EvaluatePastedTextAsOneText)
    ->RangeMultiplier(4)
    ->Range(256 << 10, 4 << 20)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace
