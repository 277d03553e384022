// SPDX-License-Identifier: MIT
// Streams that fail and memory that runs out: each named in one line, with a
// status of its own.
#include "cli_test.h"

#include "solve/solve_cli.h"

#include <gtest/gtest.h>

#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// g++ says so in a macro, clang as a feature.
#if defined(__SANITIZE_ADDRESS__)
#define LORVANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LORVANE_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

// Whatever is written, a write that fails is reported and changes the status.
TEST_F(SolveCli, OutputThatCannotBeWritten)
{
    const std::string board = File("empty.txt", EmptyBoard());
    const std::vector<std::vector<std::string>> cases = {{board}, {"--json", board}, {"--help"}, {"--version"}};
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(args.front());
        const std::vector<std::string_view> views(args.begin(), args.end());
        std::istringstream in;
        std::ostream out(nullptr);  // every write fails
        std::ostringstream err;
        EXPECT_EQ(RunSolve(views, {in, out, err}), SolveExitRefused);
        EXPECT_EQ(err.str(), "lorvane-solve: the output could not be written\n");
    }
    // The program's own standard output, full or closed.
    for (const char* redirection : {">/dev/full", ">&-"}) {
        for (const std::string& args : {"--json '" + board + "'", std::string("--help")}) {
            SCOPED_TRACE(std::string(redirection) + " " + args);
            const TRun run = RunProgram(args, redirection);
            EXPECT_EQ(run.Status, SolveExitRefused);
            EXPECT_EQ(run.Err, "lorvane-solve: the output could not be written\n");
        }
    }
}

// A closed standard input is named as such, not taken for a short board.
TEST_F(SolveCli, StandardInputThatCannotBeRead)
{
    std::istringstream in(EmptyBoard());
    std::ostringstream out, err;
    const std::vector<std::string_view> dash{"-"};
    EXPECT_EQ(RunSolve(dash, {in, out, err, true}), SolveExitRefused);
    EXPECT_EQ(err.str(), "lorvane-solve: standard input is closed\n");
    EXPECT_EQ(out.str(), "");

    const TRun closed = RunProgram("-", "<&-");
    EXPECT_EQ(closed.Status, SolveExitRefused);
    EXPECT_EQ(closed.Err, "lorvane-solve: standard input is closed\n");

    struct TBroken : std::streambuf {
        int_type underflow() override { throw std::runtime_error("the device failed"); }
    } broken;
    std::istream failing(&broken);
    std::ostringstream out2, err2;
    EXPECT_EQ(RunSolve(dash, {failing, out2, err2}), SolveExitRefused);
    EXPECT_EQ(
        err2.str(), "lorvane-solve: standard input: " + std::make_error_code(std::errc::io_error).message() + "\n");
}

// Where the memory runs out, one line says so, with its own status.
TEST_F(SolveCli, MemoryThatRunsOut)
{
#ifdef LORVANE_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer cannot start under a limit on the address space";
#endif
    // Enough address space to start the program, far too little for the search.
    const TRun run = RunProgram("--json", "", "ulimit -v 20000; ");
    EXPECT_EQ(run.Status, SolveExitNoMemory);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "lorvane-solve: out of memory\n");
}

}  // namespace
