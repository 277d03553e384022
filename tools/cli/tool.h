// SPDX-License-Identifier: MIT
// A command-line program's dealings with its user: the streams, the exit
// codes, the refusals and the messages, the flushing of the output, the
// memory guard and main() itself.
#pragma once

#include "cli/output_file.h"

#include <iosfwd>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>

inline constexpr int ExitOk = 0;
// The command line was wrong, an input could not be read or an output not written.
inline constexpr int ExitFailure = 2;
// The program caught itself in a fault: what it computed does not hold.
inline constexpr int ExitSoftware = 70;
inline constexpr int ExitNoMemory = 71;

// The version of the project, as every program reports it.
extern const std::string_view LorvaneVersion;

struct TCliStreams {
    std::istream& In;  // standard input
    std::ostream& Out;
    std::ostream& Err;
    bool InClosed = false;                  // the program was started with standard input closed
    bool InDirectory = false;               // standard input is a directory, which no read can take
    std::optional<TFileIdentity> InFile{};  // the file standard input reads, when it is one
};

// One run of a program: everything it says goes through here, so that the
// two programs say alike what they have alike.
class TTool {
public:
    TTool(std::string_view program, TCliStreams streams) : program_(program), streams_(streams) {}

    std::string_view Program() const { return program_; }
    const TCliStreams& Streams() const { return streams_; }
    std::ostream& Out() const { return streams_.Out; }

    // A wrong command line: says why, points to --help, and returns ExitFailure.
    int Refuse(std::string_view why) const;
    // "PROGRAM: LINE" on standard error.
    void Tell(std::string_view line) const;
    // "PROGRAM: NAME: REASON" on standard error.
    void Tell(std::string_view name, std::string_view reason) const;

    // Flushes the output and returns `status`, or ExitFailure when something
    // written could not be, which the streams only remember; that is said once.
    int Finish(int status) const;
    // Writes `text` (the help) and finishes.
    int Answer(std::string_view text) const;
    // Writes "PROGRAM VERSION" and finishes.
    int AnswerVersion() const;

    // Why standard input cannot be read as a text, said in full, or "".
    std::string StandardInputProblem() const;

private:
    std::string_view program_;
    TCliStreams streams_;
};

// The arguments after the program's name, and the streams.
using TToolRun = int (*)(std::span<const std::string_view> args, TCliStreams streams);

// Runs the program; memory that runs out ends it with one line saying so and
// ExitNoMemory, wherever it ran out.
template <class Run>
int RunGuarded(const TTool& tool, Run run);

// main() of a program: the real streams, buffered and read as bytes.
int ToolMain(int argc, char** argv, TToolRun run);

// Implementation.

int OutOfMemory(const TTool& tool);

template <class Run>
int RunGuarded(const TTool& tool, Run run)
{
    try {
        return run();
    } catch (const std::bad_alloc&) {
        return OutOfMemory(tool);
    }
}
