// SPDX-License-Identifier: MIT
// Hard boards for lorvane-solve: a hill-climbing search for boards that cost
// the solver most, and the measurements of time and peak memory per board.
//
//   solve_hard climb SEED STEPS DIR [START]
//                                     climbs from the board in the file START, or from a
//                                     random board of the own board's mix (25 red, 14 blue);
//                                     writes each new worst to DIR
//   solve_hard measure FILE...        time and peak memory of each board, one process each
//   solve_hard random COUNT           COUNT random boards per flower density 0, 10, ..., 100 %,
//                                     the slowest and the largest per density
//   solve_hard families [DIR]         every board of the families below, one process each;
//                                     writes each family's dearest boards to DIR
//
// The families are shapes that have been hard for the solver:
//   sparse-lattice   red flowers on every cell whose row is a modulo p and whose column
//                    is b modulo q, for periods p and q of 2 and 3 and every phase a, b
//   shifted-checker  a red checkerboard whose phase shifts between two rows (or two
//                    columns), for every place of the shift and both phases
//
// A board's cost in the climb is the states the exact passes keep (the same
// on every run, unlike time on a shared machine), and far more for a board
// the solver cannot prove within its limits.
#include "solve/board_file.h"
#include "solve/solver.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool NextToHouse(int row, int col) { return std::abs(row - 7) + std::abs(col - 7) <= 1; }

TSolveBoard RandomBoard(std::mt19937& random, int percent)
{
    TSolveBoard board = EmptySolveBoard(13, 13);
    for (int row = 1; row <= 13; ++row)
        for (int col = 1; col <= 13; ++col)
            if (!NextToHouse(row, col) && static_cast<int>(random() % 100) < percent)
                board.At(row, col) = random() % 39 < 25 ? 'C' : 'P';
    return board;
}

TSolveBoard OwnMix(std::mt19937& random)
{
    TSolveBoard board = EmptySolveBoard(13, 13);
    const auto place = [&](char kind, int count) {
        while (count > 0) {
            const int row = 1 + static_cast<int>(random() % 13), col = 1 + static_cast<int>(random() % 13);
            if (board.At(row, col) != ' ' || NextToHouse(row, col))
                continue;
            board.At(row, col) = kind;
            --count;
        }
    };
    place('C', 25);
    place('P', 14);
    return board;
}

std::string Text(const TSolveBoard& board)
{
    std::string text;
    for (int row = 1; row <= board.Rows; ++row) {
        for (int col = 1; col <= board.Cols; ++col)
            text += board.At(row, col);
        text += '\n';
    }
    return text;
}

double Cost(const TSolveResult& result)
{
    return static_cast<double>(result.Stats.States) + (result.Optimal ? 0 : 1e12);
}

// One small change: a flower moved, added, removed or turned the other colour.
void Mutate(TSolveBoard& board, std::mt19937& random)
{
    for (;;) {
        const int row = 1 + static_cast<int>(random() % 13), col = 1 + static_cast<int>(random() % 13);
        if (NextToHouse(row, col))
            continue;
        char& cell = board.At(row, col);
        switch (random() % 4) {
        case 0:  // move
            if (cell == ' ')
                continue;
            for (;;) {
                const int r = 1 + static_cast<int>(random() % 13), c = 1 + static_cast<int>(random() % 13);
                if (NextToHouse(r, c) || board.At(r, c) != ' ')
                    continue;
                board.At(r, c) = cell;
                cell = ' ';
                return;
            }
        case 1:
            if (cell != ' ')
                continue;
            cell = random() % 39 < 25 ? 'C' : 'P';
            return;
        case 2:
            if (cell == ' ')
                continue;
            cell = ' ';
            return;
        default:
            if (cell == ' ')
                continue;
            cell = cell == 'C' ? 'P' : 'C';
            return;
        }
    }
}

std::optional<TSolveBoard> ReadBoardFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const TBoardRead read = ReadBoardText(text.str());
    if (!read.Error.empty()) {
        std::fprintf(stderr, "%s: %s\n", path, read.Error.c_str());
        return std::nullopt;
    }
    return read.Board;
}

int Climb(unsigned seed, int steps, const std::string& dir, const char* start)
{
    std::mt19937 random(seed);
    TSolveBoard board = OwnMix(random);
    if (start != nullptr) {
        const std::optional<TSolveBoard> read = ReadBoardFile(start);
        if (!read)
            return 2;
        board = *read;
    }
    double cost = Cost(SolveLoop(board));
    int saved = 0;
    for (int step = 0; step < steps; ++step) {
        TSolveBoard next = board;
        for (int changes = 1 + static_cast<int>(random() % 3); changes > 0; --changes)
            Mutate(next, random);
        const TSolveResult result = SolveLoop(next);
        const double nextCost = Cost(result);
        if (nextCost < cost)
            continue;
        const bool record = nextCost > cost * 1.2;
        board = next;
        cost = nextCost;
        std::printf("step %d: %.0f states%s, %.3f s, score %d, bound %d\n", step,
            static_cast<double>(result.Stats.States), result.Optimal ? "" : " (not proven)", result.Seconds,
            result.Score, result.Stats.Bound);
        std::fflush(stdout);
        if (record) {
            char name[64];
            std::snprintf(name, sizeof name, "/climb-%u-%02d.txt", seed, saved++);
            std::ofstream(dir + name) << Text(board);
        }
    }
    std::ofstream(dir + "/climb-" + std::to_string(seed) + "-last.txt") << Text(board);
    return 0;
}

// The house's neighbours stay empty, as the rules need.
TSolveBoard RedWhere(bool (*red)(int row, int col, const int* shape), const int* shape)
{
    TSolveBoard board = EmptySolveBoard(13, 13);
    for (int row = 1; row <= 13; ++row)
        for (int col = 1; col <= 13; ++col)
            if (!NextToHouse(row, col) && red(row, col, shape))
                board.At(row, col) = 'C';
    return board;
}

struct TFamilyBoard {
    std::string Family, Name;
    TSolveBoard Board;
};

std::vector<TFamilyBoard> FamilyBoards()
{
    std::vector<TFamilyBoard> boards;
    for (const int p : {2, 3})
        for (const int q : {2, 3})
            for (int a = 0; a < p; ++a)
                for (int b = 0; b < q; ++b) {
                    const int shape[] = {p, q, a, b};
                    boards.push_back({"sparse-lattice",
                        "rows " + std::to_string(a) + " mod " + std::to_string(p) + ", columns " + std::to_string(b) +
                            " mod " + std::to_string(q),
                        RedWhere(
                            [](int row, int col, const int* s) { return row % s[0] == s[2] && col % s[1] == s[3]; },
                            shape)});
                }
    for (const int across : {0, 1})
        for (int shift = 1; shift < 13; ++shift)
            for (const int phase : {0, 1}) {
                const int shape[] = {across, shift, phase};
                boards.push_back({"shifted-checker",
                    std::string(across != 0 ? "columns" : "rows") + " shifted after " + std::to_string(shift) +
                        ", phase " + std::to_string(phase),
                    RedWhere(
                        [](int row, int col, const int* s) {
                            const int along = s[0] != 0 ? col : row;
                            return (row + col + s[2] + (along > s[1] ? 1 : 0)) % 2 == 0;
                        },
                        shape)});
            }
    return boards;
}

struct TMeasure {
    double Seconds = 0;
    double CpuSeconds = 0;  // on a shared machine, the steadier figure
    double PeakMiB = 0;
    int Score = 0, Bound = 0;
    bool Optimal = false;
    std::size_t States = 0, Widest = 0;
    double HeldMiB = 0;  // what the solver's own tables held at most, by its count
};

// Solves in a child process, so that its peak memory is its own.
TMeasure Measure(const TSolveBoard& board)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        std::exit(1);
    const pid_t child = ::fork();
    if (child == 0) {
        const TSolveResult result = SolveLoop(board);
        const TMeasure m{result.Seconds, 0, 0, result.Score, result.Stats.Bound, result.Optimal, result.Stats.States,
            result.Stats.WidestLayer, static_cast<double>(result.Stats.PeakBytes) / (1 << 20)};
        [[maybe_unused]] const auto written = ::write(pipe[1], &m, sizeof m);
        ::_exit(0);
    }
    ::close(pipe[1]);
    TMeasure m;
    [[maybe_unused]] const auto got = ::read(pipe[0], &m, sizeof m);
    ::close(pipe[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    m.PeakMiB = static_cast<double>(usage.ru_maxrss) / 1024;
    m.CpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return m;
}

void PrintMeasure(const std::string& name, const TMeasure& m)
{
    std::printf(
        "%-44s %7.3f s (cpu %6.3f s) %6.1f MiB (tables %5.1f)  score %3d  bound %3d  %9zu states  widest %7zu  "
        "%s\n",
        name.c_str(), m.Seconds, m.CpuSeconds, m.PeakMiB, m.HeldMiB, m.Score, m.Bound, m.States, m.Widest,
        m.Optimal ? "proven" : "NOT PROVEN");
    std::fflush(stdout);
}

int MeasureFiles(int count, char** files)
{
    for (int i = 0; i < count; ++i) {
        const std::optional<TSolveBoard> board = ReadBoardFile(files[i]);
        if (!board)
            return 2;
        PrintMeasure(files[i], Measure(*board));
    }
    return 0;
}

// Per family, the board that kept the most states (the same on every run)
// and the one whose process grew largest.
int Families(const char* dir)
{
    struct TWorst {
        std::string Family;
        const TFamilyBoard* Dearest = nullptr;
        const TFamilyBoard* Largest = nullptr;
        TMeasure DearestM, LargestM;
    };
    const std::vector<TFamilyBoard> boards = FamilyBoards();
    std::vector<TWorst> worst;
    int unproven = 0;
    for (const TFamilyBoard& board : boards) {
        const TMeasure m = Measure(board.Board);
        PrintMeasure(board.Family + ": " + board.Name, m);
        unproven += m.Optimal ? 0 : 1;
        if (worst.empty() || worst.back().Family != board.Family)
            worst.push_back(TWorst{board.Family, nullptr, nullptr, {}, {}});
        TWorst& w = worst.back();
        if (w.Dearest == nullptr || m.States > w.DearestM.States || !m.Optimal) {
            w.Dearest = &board;
            w.DearestM = m;
        }
        if (w.Largest == nullptr || m.PeakMiB > w.LargestM.PeakMiB) {
            w.Largest = &board;
            w.LargestM = m;
        }
    }
    std::printf("\n%d of %zu boards not proven\n", unproven, boards.size());
    for (const TWorst& w : worst) {
        PrintMeasure("most states:  " + w.Family + ": " + w.Dearest->Name, w.DearestM);
        PrintMeasure("most memory:  " + w.Family + ": " + w.Largest->Name, w.LargestM);
        if (dir != nullptr) {
            std::ofstream(std::string(dir) + "/" + w.Family + "-most-states.txt") << Text(w.Dearest->Board);
            std::ofstream(std::string(dir) + "/" + w.Family + "-most-memory.txt") << Text(w.Largest->Board);
        }
    }
    return unproven == 0 ? 0 : 1;
}

int RandomRows(int count)
{
    std::printf("density  slowest s  (its cpu s)  most cpu s  peak MiB  proven  (slowest board's seed)\n");
    for (int percent = 0; percent <= 100; percent += 10) {
        double slowest = 0, slowestCpu = 0, mostCpu = 0, peak = 0;
        int proven = 0;
        unsigned slowestSeed = 0;
        for (int i = 0; i < count; ++i) {
            const unsigned seed = static_cast<unsigned>(1000 * percent + i);
            std::mt19937 random(seed);
            const TMeasure m = Measure(RandomBoard(random, percent));
            proven += m.Optimal ? 1 : 0;
            peak = std::max(peak, m.PeakMiB);
            mostCpu = std::max(mostCpu, m.CpuSeconds);
            if (m.Seconds > slowest) {
                slowest = m.Seconds;
                slowestCpu = m.CpuSeconds;
                slowestSeed = seed;
            }
        }
        std::printf("%5d %%  %9.3f  %11.3f  %10.3f  %8.1f  %3d/%d  (%u)\n", percent, slowest, slowestCpu, mostCpu, peak,
            proven, count, slowestSeed);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "climb" && (argc == 5 || argc == 6))
        return Climb(
            static_cast<unsigned>(std::atoi(argv[2])), std::atoi(argv[3]), argv[4], argc == 6 ? argv[5] : nullptr);
    if (mode == "measure")
        return MeasureFiles(argc - 2, argv + 2);
    if (mode == "random" && argc == 3)
        return RandomRows(std::atoi(argv[2]));
    if (mode == "families" && (argc == 2 || argc == 3))
        return Families(argc == 3 ? argv[2] : nullptr);
    std::fprintf(
        stderr, "usage: solve_hard climb SEED STEPS DIR [START] | measure FILE... | random COUNT | families [DIR]\n");
    return 64;
}
