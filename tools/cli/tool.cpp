// SPDX-License-Identifier: MIT
#include "cli/tool.h"

#include "platform/files/whole_file.h"

#include <iostream>
#include <new>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <csignal>

#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Starts a program and carries what it says to its user. ToolMain sets up the process and its
// streams, finds out what standard input is, and calls the run function with the arguments and the
// streams. The TTool methods put the program's name before each message on the error stream, while
// answers go to the output stream and end in Finish, which turns a failed write into ExitFailure.
bool StandardInputIsDirectory()
{
#ifdef _WIN32
    return false;
#else
    struct stat info {};
    return ::fstat(STDIN_FILENO, &info) == 0 && S_ISDIR(info.st_mode);
#endif
}

}  // namespace

int TTool::Refuse(std::string_view why) const
{
    streams_.Err << program_ << ": " << why << "\nTry '" << program_ << " --help' for more information.\n";
    return ExitFailure;
}

void TTool::Tell(std::string_view line) const { streams_.Err << program_ << ": " << line << '\n'; }

void TTool::Tell(std::string_view name, std::string_view reason) const
{
    streams_.Err << program_ << ": " << name << ": " << reason << '\n';
}

int TTool::Finish(int status) const
{
    // Buffered text may fail only when it is flushed, so the stream's state is tested afterwards.
    streams_.Out.flush();
    if (streams_.Out)
        return status;
    Tell("the output could not be written");
    return ExitFailure;
}

int TTool::Answer(std::string_view text) const
{
    streams_.Out << text;
    return Finish(ExitOk);
}

int TTool::AnswerVersion() const
{
    streams_.Out << program_ << ' ' << LorvaneVersion << '\n';
    return Finish(ExitOk);
}

std::string TTool::StandardInputProblem() const
{
    if (streams_.InClosed)
        return "standard input is closed";
    if (streams_.InDirectory)
        return "standard input: " + std::make_error_code(std::errc::is_a_directory).message();
    return "";
}

int OutOfMemory(const TTool& tool)
{
    tool.Tell("out of memory");
    return ExitNoMemory;
}

int ToolMain(int argc, char** argv, TToolRun run)
{
#ifndef _WIN32
    // A file size limit (ulimit -f) is a write that fails, told as such,
    // rather than a signal that ends the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Buffered output, not synchronised with stdio at every write.
    std::ios::sync_with_stdio(false);
    ReadStandardInputAsBytes();
    // The views point into argv, which lasts as long as the program runs; argv[0], the program's
    // name, is left out.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return run(args,
        {std::cin, std::cout, std::cerr, StandardInputClosed(), StandardInputIsDirectory(), IdentityOfStandardInput()});
}
