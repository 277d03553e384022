// SPDX-License-Identifier: MIT
#include "score/route_source.h"

#include "platform/files/errors.h"
#include "evaluation/evaluation.h"

#include <cstring>
#include <istream>
#include <system_error>

// Reads a text block by block into one fixed buffer and cuts it into lines. The unread bytes lie
// between begin_ and end_; NextLine uses them up and calls Refill when none are left. A start
// method must come first for each text, since it resets the positions, the end mark and the
// failure.
TRouteSource::TRouteSource() : buffer_(std::make_unique_for_overwrite<char[]>(BufferSize)) {}

void TRouteSource::StartFile(const std::string& fileName)
{
    file_.reset();  // never two files open at once
    stream_ = nullptr;
    begin_ = end_ = 0;
    ended_ = false;
    failure_.clear();
    // Opened last, so a throw leaves an empty source with no old state.
    file_.emplace(fileName);
}

void TRouteSource::StartStream(std::istream& in)
{
    file_.reset();
    stream_ = &in;
    begin_ = end_ = 0;
    ended_ = false;
    failure_.clear();
}

bool TRouteSource::Refill()
{
    begin_ = end_ = 0;
    if (ended_)
        return false;
    if (file_) {
        try {
            end_ = file_->Read(reinterpret_cast<std::uint8_t*>(buffer_.get()), BufferSize);
        } catch (const EStreamReadError& error) {
            failure_ = error.Reason();
        }
    } else if (stream_ != nullptr) {
        stream_->read(buffer_.get(), static_cast<std::streamsize>(BufferSize));
        // A short read at the end sets the fail bit as well, so only bad() counts as an error.
        end_ = static_cast<std::size_t>(stream_->gcount());
        if (stream_->bad())
            failure_ = std::make_error_code(std::errc::io_error).message();
    }
    ended_ = end_ == 0 || !failure_.empty();
    return !ended_;
}

bool TRouteSource::NextLine(std::string& line)
{
    line.clear();
    bool started = false;
    for (;;) {
        if (begin_ == end_ && !Refill())
            return started && failure_.empty();  // a last line with no "\n"
        const char* start = buffer_.get() + begin_;
        const std::size_t length = end_ - begin_;
        const void* newline = std::memchr(start, '\n', length);
        const std::size_t taken =
            newline != nullptr ? static_cast<std::size_t>(static_cast<const char*>(newline) - start) : length;
        // Characters past the limit are still passed over, as begin_ moves by `taken`; a line
        // split between two blocks keeps growing in `line`.
        for (const char* c = start; c != start + taken && line.size() < RouteCharactersRead; ++c)
            if (IsRouteCharacter(*c))
                line += *c;
        started = true;
        begin_ += taken;
        if (newline != nullptr) {
            ++begin_;
            return true;
        }
    }
}

void TRouteSource::DrainStream()
{
    if (stream_ != nullptr)
        while (Refill()) {}
}
