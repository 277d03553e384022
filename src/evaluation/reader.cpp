// SPDX-License-Identifier: MIT
#include "evaluation/evaluation.h"

#include <array>

namespace {

// What a byte becomes once a line is prepared: dropped, a row letter (its row
// number) or a digit. Lower-case a to m count as their capitals; everything
// else, N to Z and every byte above 127 included, is dropped.
enum : std::uint8_t { Drop = 0, DigitBase = 0x40 };  // row letters are 1..13, digits DigitBase+0..9

constexpr std::array<std::uint8_t, 256> MakeClasses()
{
    std::array<std::uint8_t, 256> classes{};
    for (int c = 'A'; c <= 'M'; ++c) {
        classes[c] = static_cast<std::uint8_t>(c - 64);
        classes[c + 32] = static_cast<std::uint8_t>(c - 64);
    }
    for (int c = '0'; c <= '9'; ++c)
        classes[c] = static_cast<std::uint8_t>(DigitBase + (c - '0'));
    return classes;
}

constexpr std::array<std::uint8_t, 256> Classes = MakeClasses();

constexpr bool ClassesKeepTheRouteCharacters()
{
    for (int byte = 0; byte < 256; ++byte)
        if ((Classes[byte] != Drop) != IsRouteCharacter(static_cast<char>(byte)))
            return false;
    return true;
}
static_assert(ClassesKeepTheRouteCharacters());

constexpr bool IsDigit(std::uint8_t cls) { return cls >= DigitBase; }

// Reads one line after another; a cell never continues on the next line.
class TRouteReader {
public:
    // Reading is the first step of every evaluation, so its trace starts here.
    TRouteReader() { Trace = TEvaluationTrace{}; }

    // False once reading has ended for the whole route.
    bool ReadLine(std::string_view line)
    {
        ++line_;
        enum { WantRow, WantColumn, MaybeSecondDigit } state = WantRow;
        int row = 0;
        int column = 0;
        for (unsigned char byte : line) {
            const std::uint8_t cls = Classes[byte];
            if (cls == Drop)
                continue;
            switch (state) {
            case MaybeSecondDigit:
                if (IsDigit(cls) && cls - DigitBase <= 3) {
                    if (!Offer(row, column * 10 + (cls - DigitBase)))
                        return false;
                    state = WantRow;
                    continue;
                }
                if (!Offer(row, column))
                    return false;
                [[fallthrough]];  // this character begins the next cell
            case WantRow:
                if (IsDigit(cls))
                    return Stop(TReadStop::RowExpected);
                row = cls;
                state = WantColumn;
                break;
            case WantColumn:
                if (!IsDigit(cls) || cls == DigitBase)
                    return Stop(TReadStop::ColumnExpected);
                column = cls - DigitBase;
                state = MaybeSecondDigit;
                break;
            }
        }
        if (state == WantColumn)
            return Stop(TReadStop::ColumnExpected);
        if (state == MaybeSecondDigit)
            return Offer(row, column);
        return true;
    }

    // Lines that hold no route character only move the count on.
    void PassLines(TLineNumber count) { line_ += count; }

private:
    bool Offer(int row, int column)
    {
        // Columns 20 to 93 get through the syntax but name no cell: they must
        // never index a table.
        if (column > BoardSize)
            return Stop(TReadStop::OffBoard, row, column);
        if (Visited[row][column] != FreeMark || RouteLen == MaxRouteLen)
            return Stop(TReadStop::CellTaken, row, column);
        ++RouteLen;
        Route[RouteLen].Row = row;
        Route[RouteLen].Col = column;
        // The first cell stays free so that naming it once more closes the
        // loop; that second mention marks it, so a third one is refused like
        // any other repeated cell.
        if (RouteLen > 1)
            Visited[row][column] = TakenMark;
        return true;
    }

    bool Stop(TReadStop why, int row = 0, int column = 0)
    {
        Trace.Stop = why;
        Trace.StopLine = line_;
        Trace.StopRow = row;
        Trace.StopCol = column;
        return false;
    }

    TLineNumber line_ = 0;
};

}  // namespace

void ReadRoute(RouteLines lines)
{
    TRouteReader reader;
    for (std::string_view line : lines)
        if (!reader.ReadLine(line))
            return;
}

namespace {

// The loops over a line source, apart from the string they fill: with nothing
// of their own to destroy, a call that throws has nothing to unwind here, so
// where exceptions cost a trampoline around every call that could unwind
// through a cleanup (WebAssembly built with JavaScript exceptions), the call
// per line goes straight to the source. Kept out of line, or the string's
// cleanup would be folded back around the loop.
[[gnu::noinline]] void ReadLines(const RouteLineSource& next, std::string& line)
{
    TRouteReader reader;
    while (next(line))
        if (!reader.ReadLine(line))
            return;
}

[[gnu::noinline]] void ReadLines(const RouteLineRunSource& next, std::string& line)
{
    TRouteReader reader;
    for (TLineNumber passed = 0; next(line, passed);) {
        reader.PassLines(passed);
        if (!reader.ReadLine(line))
            return;
    }
}

}  // namespace

void ReadRoute(const RouteLineSource& next)
{
    std::string line;
    ReadLines(next, line);
}

void ReadRoute(const RouteLineRunSource& next)
{
    std::string line;
    ReadLines(next, line);
}

void ReadRouteText(std::string_view text)
{
    TRouteReader reader;
    while (!text.empty()) {
        const auto end = text.find('\n');
        if (!reader.ReadLine(text.substr(0, end)) || end == std::string_view::npos)
            return;
        text.remove_prefix(end + 1);
    }
}
