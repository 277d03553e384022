// SPDX-License-Identifier: MIT
#include "score/report.h"
#include "score/score.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Swallows output at the cost of a buffer flip, so formatting is still timed.
class TNullBuffer : public std::streambuf {
public:
    TNullBuffer() { setp(buffer_, buffer_ + sizeof buffer_); }

protected:
    // Runs when the 4096 bytes are full: resetting the pointers drops what they held, and c is
    // dropped too.
    int_type overflow(int_type c) override
    {
        setp(buffer_, buffer_ + sizeof buffer_);
        // An end-of-file result here would mark the stream bad, and later insertions would then
        // skip their formatting, leaving nothing to time.
        return traits_type::not_eof(c);
    }

private:
    char buffer_[4096];
};

constexpr int ManyFiles = 10'000;
constexpr std::size_t HugeSize = std::size_t{100} << 20;

const char* const Routes[] = {
    "g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7, g7\n",
    "g7, h7, i7, j7, j8, j9, i9, h9, g9, f9, f8, f7, g7\n",
    "g7, f7, f8, f9, g9, h9, i9, i8, i7, h7, g7\n",
    "g7, g8, g9, g10, g11, g12, f12, f11, f10, f9, f8, f7, g7\n",
    "g7, g6, g5, g4, g3, g2, g1, f1, f2, f3, f4, f5, f6, f7, g7\n",
    "G7 F7 F8 G8 G7\n",
};

// The files live for the whole run and are removed at exit.
class TBenchFiles {
public:
    TBenchFiles()
    {
        std::random_device random;
        dir_ = std::filesystem::temp_directory_path() / ("lorvane-score-bench-" + std::to_string(random()));
        std::filesystem::create_directories(dir_);
        for (int i = 0; i < ManyFiles; ++i) {
            // The first route is 51 bytes; fifty separator runs of 5 bytes bring it to 301, and
            // the closing newline to 302.
            std::string text = Routes[i % std::size(Routes)];
            // Separators only, so the reader scans them all without stopping.
            while (text.size() < 300)
                text += " ,;\t ";
            text += '\n';
            many_.push_back((dir_ / ("route-" + std::to_string(i) + ".txt")).string());
            std::ofstream(many_.back(), std::ios::binary) << text;
        }

        huge_ = (dir_ / "huge.txt").string();
        // Closed, and so flushed in full, only when the constructor ends.
        std::ofstream out(huge_, std::ios::binary);
        out << Routes[0];
        std::string line;
        // Letters N to Z with a space at every fourth place, "NOP RST VWX ZNO" and so on; with the
        // newline a line is 80 bytes.
        for (int i = 0; i < 79; ++i)
            line += i % 4 == 3 ? ' ' : static_cast<char>('N' + i % 13);
        line += '\n';
        // Counts the filler alone: 104,857,600 / 80 gives 1,310,720 lines after the opening route.
        for (std::size_t size = 0; size < HugeSize; size += line.size())
            out << line;
    }

    ~TBenchFiles() { std::filesystem::remove_all(dir_); }

    const std::vector<std::string>& Many() const { return many_; }
    const std::string& Huge() const { return huge_; }

private:
    std::filesystem::path dir_;
    std::vector<std::string> many_;
    std::string huge_;
};

const TBenchFiles& Files()
{
    // Built at the first call, which the benchmarks make before their timed loops, so writing the
    // files is not measured; later calls reuse them.
    static const TBenchFiles files;
    return files;
}

// args holds only views, so the strings behind them must outlive the call; both callers pass paths
// owned by Files().
void Run(benchmark::State& state, std::vector<std::string_view> args, std::int64_t files)
{
    TNullBuffer nullBuffer;
    std::ostream out(&nullBuffer);
    std::ostringstream err;
    std::istringstream in;
    for (auto _ : state) {
        const int status = RunScore(args, {in, out, err});
        if (status != ScoreExitOk) {
            // Reporting an error does not leave the loop by itself, hence the return.
            state.SkipWithError(err.str().c_str());
            return;
        }
    }
    // The count comes from the caller because args may also hold a mode flag, which is no file.
    state.SetItemsProcessed(state.iterations() * files);
}

// 10,000 files of about 300 bytes in one run; arg 0 plain, 1 --explain, 2 --json.
void BM_ScoreManyFiles(benchmark::State& state)
{
    // Indexed by the benchmark's argument; null adds no flag, so args then holds paths alone.
    static const char* const Modes[] = {nullptr, "--explain", "--json"};
    std::vector<std::string_view> args;
    if (const char* mode = Modes[state.range(0)])
        args.push_back(mode);
    for (const std::string& path : Files().Many())
        args.push_back(path);
    Run(state, args, ManyFiles);
}
BENCHMARK(BM_ScoreManyFiles)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One 100 MiB file that the reader scans to its end.
void BM_ScoreHugeFile(benchmark::State& state)
{
    Run(state, {Files().Huge()}, 1);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(Files().Huge())));
}
// Five passes read about 500 MiB, whatever count the library would have picked.
BENCHMARK(BM_ScoreHugeFile)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same text already in memory: the evaluation's share of the above.
void BM_EvaluateHugeText(benchmark::State& state)
{
    std::ifstream in(Files().Huge(), std::ios::binary);
    // Copied before the loop to keep file reading out of the timing; the extra parentheses stop
    // this from parsing as a function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state)
        benchmark::DoNotOptimize(DescribeRoute(text));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_EvaluateHugeText)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
