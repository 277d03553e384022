#include "score.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <istream>
#include <memory>
#include <ostream>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

const std::string_view ScoreUsage = R"(NAME
    lorvane-score - score route texts on the Lorvane flower board

SYNOPSIS
    lorvane-score [--explain | --json] [--] [FILE...]
    lorvane-score --help

DESCRIPTION
    Each FILE holds one route text: cell names such as "g7, f7, f8", read
    line by line as the window's route box reads typed lines, but with no
    wrapping. A line ends at "\n"; a "\r" is dropped like any other
    separator. The route is checked by the rules of the loop and scored, just
    as the window scores it. Binary files are read like any other: the bytes
    that cannot be part of a cell name are ignored.

    A FILE of "-" is standard input, read to its end as one route text. With no
    FILE, standard input is the one route text. Either way it is named "-" in
    the output.

    For each FILE one line goes to standard output:

        FILE: SCORE

    SCORE is a whole number, 0 for a route that breaks a rule, and it follows
    the last ": " on the line. Names are written as given; use --json where
    they may hold line breaks.

OPTIONS
    --explain
        After each score line, add lines indented by two spaces:
            entries: N           how many route entries were kept
            cells: g7 f7 ...     the kept cells, in order
            reason: CODE: TEXT   why the route scores 0 (routes that score 0)
            points: g7=0 f7=1 .. each cell of the loop once, the house first,
                                 with its points (routes that score)
            reading: stopped at line L: TEXT
                                 where reading ended before the end of the
                                 text, and why; nothing after it was read

    --json
        Instead of the score line, write one JSON object per FILE, one per
        line, always with the same fields in this order:
            "file"       the name, as a string
            "score"      the score
            "route_len"  how many route entries were kept
            "cells"      the kept cells, as strings: ["g7","f7",...]
            "reason"     null for a route that scores, else
                         {"code":CODE,"message":TEXT,"entry":N,"cell":"f7",
                          "next":"f9"}; "entry" is the entry where the route
                         was cut and "cell" its cell (both null for
                         nothing-read); "next" is the cell the step went to
                         for not-neighbour and null otherwise
            "points"     for a route that scores, each cell of the loop once,
                         the house first: [{"cell":"g7","points":0},...];
                         else null
            "stop"       null when the whole text was read, else
                         {"code":CODE,"message":TEXT,"line":L,"cell":"f7"},
                         "cell" being the refused cell or null
        Strings are escaped as JSON requires; control characters become
        \uXXXX (or \n, \t and the like) and bytes of a name that are not UTF-8
        become U+FFFD, so the output is always valid UTF-8. --json includes
        all that --explain adds, so the two together write JSON.

    -h, --help
        Write this text to standard output and exit.

    --  Every argument after it is a FILE, even one that begins with "-".

REASON CODES
    nothing-read        no cell was read
    not-neighbour       the step from the entry to the next cell is not to a
                        neighbouring cell: a jump, a diagonal or the same cell
    not-from-house      the first entry is not the house g7
    not-to-house        the last entry kept is not the house g7
    red-turned-in       the route turns in a red flower
    red-no-turn-beside  the route goes straight through a red flower and in
                        both cells beside it
    blue-straight       the route goes straight through a blue flower
    blue-turn-beside    the route turns in a cell beside a blue flower
    no-loop             the route is the house alone
    The route is cut at the entry named, which is the last one kept.

READING STOPS
    row-expected        a digit stands where a row letter must be
    column-expected     a row letter has no column 1 to 9 after it on its line
    off-board           a column of 20 or more, which names no cell
    cell-taken          a cell named a second time, or the first cell a third

EXIT STATUS
    0   every FILE was read and scored
    2   a FILE could not be read (its name and the reason go to standard
        error; the other FILEs are still scored), or the output could not be
        written
    64  the command line was wrong: an unknown option (the usage goes to
        standard error)

EXAMPLES
    lorvane-score entries/*.txt
        One score per entry.

    printf 'g7, f7, f8, g8, g7, f7' | lorvane-score --explain
        -: 3
          entries: 5
          cells: g7 f7 f8 g8 g7
          points: g7=0 f7=1 f8=1 g8=1
          reading: stopped at line 1: f7 is named a second time

    echo g7 | lorvane-score --explain
        -: 0
          entries: 1
          cells: g7
          reason: no-loop: the route is the house alone and never leaves it

    printf 'g7, f7, g7' | lorvane-score --json
        {"file":"-","score":1,"route_len":3,"cells":["g7","f7","g7"],...}
)";

namespace {

constexpr std::string_view ProgramName = "lorvane-score";
constexpr std::string_view ShortUsage =
    "usage: lorvane-score [--explain | --json] [--] [FILE...]\n"
    "       lorvane-score --help\n";

enum class TFormat { Plain, Explain, Json };

// The text of one file after another, each held once. A large regular file
// is mapped rather than read: the page cache already holds it, and copying
// 100 MiB into fresh memory costs more than scoring it. Other files are read
// into one buffer, sized from the file where the size is known and grown by
// doubling where it is not (a pipe or a terminal).
class TTextBuffer {
public:
    TTextBuffer() = default;
    TTextBuffer(const TTextBuffer&) = delete;
    TTextBuffer& operator=(const TTextBuffer&) = delete;
    ~TTextBuffer() { Unmap(); }

    std::string_view Text() const { return text_; }

    // 0, or the errno value of the failure.
    int ReadPath(const std::string& path)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return errno;
        const int error = ReadDescriptor(fd);
        ::close(fd);
        return error;
    }

    // Reads from the descriptor's current offset to its end.
    int ReadDescriptor(int fd)
    {
        Unmap();
        text_ = {};
        struct stat info {};
        if (::fstat(fd, &info) != 0)
            return errno;
        if (S_ISDIR(info.st_mode))
            return EISDIR;
        const bool sized = S_ISREG(info.st_mode) && info.st_size > 0;
        const auto size = static_cast<std::size_t>(info.st_size);
        if (sized && size >= MapThreshold && Map(fd, size))
            return 0;
        // One byte beyond the size, so that the read that finds the end
        // does not have to grow the buffer first.
        Start(sized ? size + 1 : UnknownSizeStart);
        for (;;) {
            if (size_ == capacity_)
                Grow();
            const std::size_t room = std::min(capacity_ - size_, MaxReadChunk);
            const ssize_t got = ::read(fd, data_.get() + size_, room);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            if (got == 0)
                break;
            size_ += static_cast<std::size_t>(got);
        }
        text_ = {data_.get(), size_};
        return 0;
    }

    int ReadStream(std::istream& in)
    {
        Unmap();
        Start(UnknownSizeStart);
        while (in) {
            if (size_ == capacity_)
                Grow();
            in.read(data_.get() + size_, static_cast<std::streamsize>(capacity_ - size_));
            size_ += static_cast<std::size_t>(in.gcount());
        }
        text_ = {data_.get(), size_};
        return in.bad() ? EIO : 0;
    }

private:
    static constexpr std::size_t UnknownSizeStart = 64 * 1024;
    static constexpr std::size_t MaxReadChunk = std::size_t{1} << 30;
    // Below this, reading into the reused buffer is cheaper than a mapping.
    static constexpr std::size_t MapThreshold = std::size_t{1} << 20;

    // False when the file cannot be mapped; it is then read instead. The
    // mapping shows the file as long as it was when it was opened; one cut
    // short while it is scored ends the program with SIGBUS, as any mapped
    // file does.
    bool Map(int fd, std::size_t size)
    {
        // Standard input may have been read in part already.
        const off_t offset = ::lseek(fd, 0, SEEK_CUR);
        if (offset < 0 || static_cast<std::size_t>(offset) > size)
            return false;
        const auto from = static_cast<std::size_t>(offset);
        if (size - from < MapThreshold)
            return false;
        // A mapping starts on a page boundary.
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        const std::size_t start = from - from % page;
        int flags = MAP_PRIVATE;
#ifdef MAP_POPULATE
        flags |= MAP_POPULATE;
#endif
        void* address = ::mmap(nullptr, size - start, PROT_READ, flags, fd, static_cast<off_t>(start));
        if (address == MAP_FAILED)
            return false;
        // Taken to its end, as reading would have done.
        if (::lseek(fd, static_cast<off_t>(size), SEEK_SET) < 0) {
            ::munmap(address, size - start);
            return false;
        }
        mapped_ = address;
        mappedSize_ = size - start;
        text_ = {static_cast<const char*>(address) + (from - start), size - from};
        return true;
    }

    void Unmap()
    {
        if (mapped_ != nullptr)
            ::munmap(mapped_, mappedSize_);
        mapped_ = nullptr;
        mappedSize_ = 0;
    }

    // Empties the buffer, with room for at least `capacity` bytes.
    void Start(std::size_t capacity)
    {
        size_ = 0;
        if (capacity > capacity_) {
            data_.reset();  // never two big buffers at once
            data_ = std::make_unique_for_overwrite<char[]>(capacity);
            capacity_ = capacity;
        }
    }

    void Grow()
    {
        const std::size_t capacity = capacity_ * 2;
        auto data = std::make_unique_for_overwrite<char[]>(capacity);
        std::memcpy(data.get(), data_.get(), size_);
        data_ = std::move(data);
        capacity_ = capacity;
    }

    std::string_view text_;
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    void* mapped_ = nullptr;
    std::size_t mappedSize_ = 0;
};

void WriteCell(std::ostream& out, int row, int col)
{
    out << static_cast<char>('a' + row - 1) << col;
}

const TRouteStep* BreakStep(const TRouteReport& report)
{
    const int entry = report.Trace.BreakEntry;
    if (entry < 1 || entry > static_cast<int>(report.Steps.size()))
        return nullptr;
    return &report.Steps[static_cast<std::size_t>(entry - 1)];
}

bool StopHasCell(TReadStop why)
{
    return why == TReadStop::OffBoard || why == TReadStop::CellTaken;
}

void WritePlain(std::ostream& out, std::string_view name, const TRouteReport& report)
{
    out << name << ": " << report.Score << '\n';
}

void WriteExplained(std::ostream& out, std::string_view name, const TRouteReport& report)
{
    WritePlain(out, name, report);
    out << "  entries: " << report.Steps.size() << "\n  cells:";
    for (const TRouteStep& step : report.Steps) {
        out << ' ';
        WriteCell(out, step.Row, step.Col);
    }
    out << '\n';
    if (report.Trace.Break != TRouteBreak::None)
        out << "  reason: " << BreakCode(report.Trace.Break) << ": " << BreakMessage(report) << '\n';
    const std::vector<int> points = LoopPoints(report);
    if (!points.empty()) {
        out << "  points:";
        for (std::size_t i = 0; i < points.size(); ++i) {
            out << ' ';
            WriteCell(out, report.Steps[i].Row, report.Steps[i].Col);
            out << '=' << points[i];
        }
        out << '\n';
    }
    if (report.Trace.Stop != TReadStop::EndOfText)
        out << "  reading: stopped at line " << report.Trace.StopLine << ": " << StopMessage(report) << '\n';
}

void WriteJsonCell(std::ostream& out, int row, int col)
{
    out << '"';
    WriteCell(out, row, col);
    out << '"';
}

void WriteJson(std::ostream& out, std::string_view name, const TRouteReport& report)
{
    const TEvaluationTrace& trace = report.Trace;
    out << "{\"file\":" << JsonString(name) << ",\"score\":" << report.Score
        << ",\"route_len\":" << report.Steps.size() << ",\"cells\":[";
    for (std::size_t i = 0; i < report.Steps.size(); ++i) {
        if (i > 0)
            out << ',';
        WriteJsonCell(out, report.Steps[i].Row, report.Steps[i].Col);
    }
    out << "],\"reason\":";
    if (trace.Break == TRouteBreak::None) {
        out << "null";
    } else {
        out << "{\"code\":\"" << BreakCode(trace.Break) << "\",\"message\":" << JsonString(BreakMessage(report))
            << ",\"entry\":";
        if (const TRouteStep* step = BreakStep(report)) {
            out << trace.BreakEntry << ",\"cell\":";
            WriteJsonCell(out, step->Row, step->Col);
        } else {
            out << "null,\"cell\":null";
        }
        out << ",\"next\":";
        if (trace.Break == TRouteBreak::NotNeighbour)
            WriteJsonCell(out, trace.NextRow, trace.NextCol);
        else
            out << "null";
        out << '}';
    }
    out << ",\"points\":";
    const std::vector<int> points = LoopPoints(report);
    if (points.empty()) {
        out << "null";
    } else {
        out << '[';
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i > 0)
                out << ',';
            out << "{\"cell\":";
            WriteJsonCell(out, report.Steps[i].Row, report.Steps[i].Col);
            out << ",\"points\":" << points[i] << '}';
        }
        out << ']';
    }
    out << ",\"stop\":";
    if (trace.Stop == TReadStop::EndOfText) {
        out << "null";
    } else {
        out << "{\"code\":\"" << StopCode(trace.Stop) << "\",\"message\":" << JsonString(StopMessage(report))
            << ",\"line\":" << trace.StopLine << ",\"cell\":";
        if (StopHasCell(trace.Stop))
            WriteJsonCell(out, trace.StopRow, trace.StopCol);
        else
            out << "null";
        out << '}';
    }
    out << "}\n";
}

// Length of the valid UTF-8 sequence at the start of `text`, or 0. Only the
// shortest form of a scalar value is valid: no overlong forms, no surrogates,
// nothing above U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto continuation = [&](std::size_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return i < text.size() && byte(i) >= low && byte(i) <= high;
    };
    const unsigned char lead = byte(0);
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

int Finish(TScoreStreams streams, int status)
{
    streams.Out.flush();
    if (streams.Out)
        return status;
    streams.Err << ProgramName << ": the output could not be written\n";
    return ScoreExitUnreadable;
}

}  // namespace

std::string CellName(int row, int col)
{
    std::string name(1, static_cast<char>('a' + row - 1));
    name += std::to_string(col);
    return name;
}

TRouteReport DescribeRoute(std::string_view text)
{
    FillField();
    TRouteReport report;
    report.Score = EvaluateRouteText(text);
    report.Steps.assign(&Route[1], &Route[1] + RouteLen);
    report.Trace = Trace;
    return report;
}

std::vector<int> LoopPoints(const TRouteReport& report)
{
    std::vector<int> points;
    if (report.Score == 0)
        return points;
    // The closing house is the first cell again and is not counted twice.
    for (std::size_t i = 0; i + 1 < report.Steps.size(); ++i)
        points.push_back(CellPoints(Field[report.Steps[i].Row][report.Steps[i].Col]));
    return points;
}

std::string_view BreakCode(TRouteBreak why)
{
    switch (why) {
    case TRouteBreak::None: return "none";
    case TRouteBreak::NothingRead: return "nothing-read";
    case TRouteBreak::NotNeighbour: return "not-neighbour";
    case TRouteBreak::NotFromHouse: return "not-from-house";
    case TRouteBreak::NotToHouse: return "not-to-house";
    case TRouteBreak::RedTurnedIn: return "red-turned-in";
    case TRouteBreak::RedNoTurnBeside: return "red-no-turn-beside";
    case TRouteBreak::BlueStraight: return "blue-straight";
    case TRouteBreak::BlueTurnBeside: return "blue-turn-beside";
    case TRouteBreak::NoLoop: return "no-loop";
    }
    return "unknown";
}

std::string BreakMessage(const TRouteReport& report)
{
    const TEvaluationTrace& trace = report.Trace;
    if (trace.Break == TRouteBreak::None)
        return {};
    if (trace.Break == TRouteBreak::NothingRead)
        return "no cell was read from the text";
    const TRouteStep* step = BreakStep(report);
    if (step == nullptr)
        return "the route was cut at entry " + std::to_string(trace.BreakEntry);
    const std::string cell = CellName(step->Row, step->Col);
    const std::string entry = "entry " + std::to_string(trace.BreakEntry);
    switch (trace.Break) {
    case TRouteBreak::NotNeighbour:
        return "the step from " + cell + " (" + entry + ") to " + CellName(trace.NextRow, trace.NextCol) +
               " is not to a neighbouring cell";
    case TRouteBreak::NotFromHouse:
        return "the route starts in " + cell + " (" + entry + "), not in the house g7";
    case TRouteBreak::NotToHouse:
        return "the route ends in " + cell + " (" + entry + "), not in the house g7";
    case TRouteBreak::RedTurnedIn:
        return "the route turns in the red flower " + cell + " (" + entry + "), where it must go straight";
    case TRouteBreak::RedNoTurnBeside:
        return "the route goes straight through the red flower " + cell + " (" + entry +
               ") and turns in neither cell beside it";
    case TRouteBreak::BlueStraight:
        return "the route goes straight through the blue flower " + cell + " (" + entry + "), where it must turn";
    case TRouteBreak::BlueTurnBeside:
        return "the route turns in the blue flower " + cell + " (" + entry +
               ") and also in a cell beside it, where it must go straight";
    case TRouteBreak::NoLoop:
        return "the route is the house alone and never leaves it";
    default:
        return {};
    }
}

std::string_view StopCode(TReadStop why)
{
    switch (why) {
    case TReadStop::EndOfText: return "end-of-text";
    case TReadStop::RowExpected: return "row-expected";
    case TReadStop::ColumnExpected: return "column-expected";
    case TReadStop::OffBoard: return "off-board";
    case TReadStop::CellTaken: return "cell-taken";
    }
    return "unknown";
}

std::string StopMessage(const TRouteReport& report)
{
    const TEvaluationTrace& trace = report.Trace;
    switch (trace.Stop) {
    case TReadStop::EndOfText:
        return {};
    case TReadStop::RowExpected:
        return "a digit stands where a row letter must be";
    case TReadStop::ColumnExpected:
        return "a row letter has no column 1 to 9 after it on its line";
    case TReadStop::OffBoard:
        return CellName(trace.StopRow, trace.StopCol) + " names no cell of the board";
    case TReadStop::CellTaken: {
        const std::string cell = CellName(trace.StopRow, trace.StopCol);
        // Whatever was cut later, the entry read first is still entry 1.
        const bool first = !report.Steps.empty() && report.Steps.front().Row == trace.StopRow &&
                           report.Steps.front().Col == trace.StopCol;
        return first ? cell + ", the first cell, is named a third time" : cell + " is named a second time";
    }
    }
    return {};
}

std::string JsonString(std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string json;
    json.reserve(text.size() + 2);
    json += '"';
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.front());
        std::size_t length = 1;
        switch (byte) {
        case '"': json += "\\\""; break;
        case '\\': json += "\\\\"; break;
        case '\b': json += "\\b"; break;
        case '\f': json += "\\f"; break;
        case '\n': json += "\\n"; break;
        case '\r': json += "\\r"; break;
        case '\t': json += "\\t"; break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                json += "\\u00";
                json += Hex[byte >> 4];
                json += Hex[byte & 0xF];
            } else if (byte < 0x80) {
                json += static_cast<char>(byte);
            } else if ((length = Utf8SequenceLength(text)) > 0) {
                json.append(text.substr(0, length));
            } else {
                json += "\\ufffd";
                length = 1;
            }
        }
        text.remove_prefix(length);
    }
    json += '"';
    return json;
}

int RunScore(std::span<const std::string_view> args, TScoreStreams streams)
{
    TFormat format = TFormat::Plain;
    std::vector<std::string_view> files;
    bool optionsEnded = false;
    for (std::string_view arg : args) {
        if (optionsEnded || arg.size() < 2 || arg.front() != '-') {
            files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--explain") {
            if (format == TFormat::Plain)
                format = TFormat::Explain;
        } else if (arg == "--json") {
            format = TFormat::Json;
        } else if (arg == "--help" || arg == "-h") {
            streams.Out << ScoreUsage;
            return Finish(streams, ScoreExitOk);
        } else {
            streams.Err << ProgramName << ": unknown option '" << arg << "'\n" << ShortUsage;
            return ScoreExitUsage;
        }
    }
    if (files.empty())
        files.push_back("-");

    int status = ScoreExitOk;
    TTextBuffer buffer;
    for (std::string_view name : files) {
        int error = 0;
        if (name == "-")
            error = streams.In != nullptr ? buffer.ReadStream(*streams.In) : buffer.ReadDescriptor(STDIN_FILENO);
        else
            error = buffer.ReadPath(std::string(name));
        if (error != 0) {
            streams.Err << ProgramName << ": " << name << ": " << std::strerror(error) << '\n';
            status = ScoreExitUnreadable;
            continue;
        }
        const TRouteReport report = DescribeRoute(buffer.Text());
        switch (format) {
        case TFormat::Plain: WritePlain(streams.Out, name, report); break;
        case TFormat::Explain: WriteExplained(streams.Out, name, report); break;
        case TFormat::Json: WriteJson(streams.Out, name, report); break;
        }
    }
    return Finish(streams, status);
}
