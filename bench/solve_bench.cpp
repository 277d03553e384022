// SPDX-License-Identifier: MIT
// Finding and proving the best loop, one thread: the program's own board, the
// empty board, boards dense with flowers and random boards of the own
// board's mix (25 red, 14 blue), the time against the number of flowers, and
// the hardest boards known, the files in hard_boards/ (solve_hard.cpp finds
// more, and measures their peak memory too).
#include "solve/board_file.h"
#include "solve/solver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// `red` and `blue` flowers on distinct cells, none of them beside the house.
TSolveBoard RandomBoard(unsigned seed, int red, int blue)
{
    TSolveBoard board = EmptySolveBoard(13, 13);
    std::mt19937 random(seed);
    const auto place = [&](char kind, int count) {
        while (count > 0) {
            const int row = 1 + static_cast<int>(random() % 13), col = 1 + static_cast<int>(random() % 13);
            if (board.At(row, col) != ' ' || std::abs(row - 7) + std::abs(col - 7) <= 1)
                continue;
            board.At(row, col) = kind;
            --count;
        }
    };
    place('C', red);
    place('P', blue);
    return board;
}

// Every cell but the house and its neighbours a flower with the given chance, red or blue as 25 to 14.
TSolveBoard DenseBoard(unsigned seed, int percent)
{
    TSolveBoard board = EmptySolveBoard(13, 13);
    std::mt19937 random(seed);
    for (int row = 1; row <= 13; ++row)
        for (int col = 1; col <= 13; ++col)
            if (std::abs(row - 7) + std::abs(col - 7) > 1 && static_cast<int>(random() % 100) < percent)
                board.At(row, col) = random() % 39 < 25 ? 'C' : 'P';
    return board;
}

void Report(benchmark::State& state, const TSolveResult& result)
{
    if (!result.Optimal)
        state.SkipWithError("the loop was not proven the best");
    state.counters["score"] = result.Score;
    state.counters["bound"] = result.Stats.Bound;
    state.counters["beam"] = result.Stats.BeamScore;
    state.counters["passes"] = result.Stats.Passes;
    state.counters["states"] = static_cast<double>(result.Stats.States);
    state.counters["MiB"] = static_cast<double>(result.Stats.PeakBytes) / (1 << 20);
    state.counters["bound_ms"] = result.Stats.BoundSeconds * 1000;
    state.counters["beam_ms"] = result.Stats.BeamSeconds * 1000;
}

void Solve(benchmark::State& state, const TSolveBoard& board)
{
    TSolveResult result;
    for (auto _ : state) {
        result = SolveLoop(board);
        benchmark::DoNotOptimize(result.Score);
    }
    Report(state, result);
}

void BM_OwnBoard(benchmark::State& state) { Solve(state, OwnSolveBoard()); }
BENCHMARK(BM_OwnBoard)->Unit(benchmark::kMillisecond);

void BM_EmptyBoard(benchmark::State& state) { Solve(state, EmptySolveBoard(13, 13)); }
BENCHMARK(BM_EmptyBoard)->Unit(benchmark::kMillisecond);

// The hardest boards known, one benchmark each, and each again stopped
// after half a second: the loop a stopped search falls back on (`score`),
// and the most any loop could score (`bound`).
const bool HardBoardsRegistered = [] {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(LORVANE_HARD_BOARDS))
        if (entry.path().extension() == ".txt")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const TBoardRead read = ReadBoardText(text);
        if (!read.Error.empty()) {
            std::fprintf(stderr, "%s: %s\n", file.string().c_str(), read.Error.c_str());
            std::exit(2);
        }
        const std::string name = file.stem().string();
        benchmark::RegisterBenchmark(
            ("BM_HardBoard/" + name).c_str(), [board = read.Board](benchmark::State& state) { Solve(state, board); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("BM_HardBoardStopped/" + name).c_str(),
            [board = read.Board](benchmark::State& state) {
                TSolveOptions options;
                options.TimeLimit = 0.5;
                TSolveResult result;
                for (auto _ : state)
                    result = SolveLoop(board, options);
                state.counters["score"] = result.Score;
                state.counters["bound"] = result.Stats.Bound;
            })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    return true;
}();

// Argument: the chance in percent that a cell holds a flower.
void BM_DenseBoard(benchmark::State& state) { Solve(state, DenseBoard(1, static_cast<int>(state.range(0)))); }
BENCHMARK(BM_DenseBoard)->Arg(50)->Arg(75)->Arg(100)->Unit(benchmark::kMillisecond);

// Argument: the seed.
void BM_RandomBoard(benchmark::State& state)
{
    Solve(state, RandomBoard(static_cast<unsigned>(state.range(0)), 25, 14));
}
BENCHMARK(BM_RandomBoard)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

// Argument: the number of flowers, red and blue as 25 to 14. Ten boards a
// round; the time is for all ten, `slowest_ms` the slowest of them.
void BM_FlowerCount(benchmark::State& state)
{
    const int flowers = static_cast<int>(state.range(0));
    const int red = (flowers * 25 + 19) / 39;
    double slowest = 0;
    std::size_t states = 0;
    bool optimal = true;
    for (auto _ : state)
        for (unsigned seed = 1; seed <= 10; ++seed) {
            const TSolveResult result = SolveLoop(RandomBoard(seed, red, flowers - red));
            slowest = std::max(slowest, result.Seconds);
            states = std::max(states, result.Stats.States);
            optimal = optimal && result.Optimal;
        }
    if (!optimal)
        state.SkipWithError("a loop was not proven the best");
    state.counters["slowest_ms"] = slowest * 1000;
    state.counters["most_states"] = static_cast<double>(states);
}
BENCHMARK(BM_FlowerCount)
    ->Arg(0)
    ->Arg(4)
    ->Arg(8)
    ->Arg(13)
    ->Arg(26)
    ->Arg(39)
    ->Arg(52)
    ->Arg(78)
    ->Arg(104)
    ->Arg(130)
    ->Arg(164)
    ->Unit(benchmark::kMillisecond);

}  // namespace
