// SPDX-License-Identifier: MIT
// Route texts from files and standard input, handed to the evaluation a line
// at a time as they are read.
#pragma once

#include "platform/files/whole_file.h"

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

// Route files are small, but a FILE may be anything. Lines go to the
// evaluation as they are read and reading ends where the route's reading
// stops, so a text costs what is read: time in proportion to it, memory a
// fixed buffer, never a whole line or the whole text. A line is handed over
// with only its route characters, cut after RouteCharactersRead of them,
// which the reader reads as it would the whole line. One source serves one
// text after another and keeps its buffer.
class TRouteSource {
public:
    TRouteSource();

    // A regular file by name. Throws EFileOpenError.
    void StartFile(const std::string& fileName);
    // A stream from where it stands; see DrainStream.
    void StartStream(std::istream& in);

    // The evaluation's RouteLineSource: the route characters of the next
    // line, as above; false at the end of the text or when it could not be
    // read.
    bool NextLine(std::string& line);

    // Reads a stream to its end, so that a second "-" finds standard input
    // empty and a program writing into a pipe is not cut off.
    void DrainStream();

    // Empty, or why the text could not be read, in the system's words.
    const std::string& Failure() const { return failure_; }

private:
    bool Refill();

    static constexpr std::size_t BufferSize = 64 * 1024;
    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::optional<TInputFile> file_;
    std::istream* stream_ = nullptr;
    bool ended_ = false;
    std::string failure_;
};
