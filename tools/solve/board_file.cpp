// SPDX-License-Identifier: MIT
#include "solve/board_file.h"

#include "evaluation/evaluation.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Turns text that arrives in pieces into a board, or into a message about the first fault met.
// Feed sorts out the line ends and hands the other characters to Char, which stores a cell or sets
// read_.Error; from then on Feed returns at once, so a later fault cannot replace the message.
// Finish fills up the last line and counts the lines before it looks at the house, whose rules
// need the whole board. It moves the result out of the reader, so it comes last and once.
std::string Where(std::int64_t line, int column)
{
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
}

// The board's lines are its rows, so a cell is named by both.
std::string WhereCell(int row, int col)
{
    return "line " + std::to_string(row) + ", column " + std::to_string(col) + " (" + CellName(row, col) + "): ";
}

std::string Shown(char c)
{
    // Where char is signed, a byte from 0x80 up would be negative and print with extra F digits;
    // the cast keeps it to two.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", byte);
        return std::string("byte ") + hex;
    }
    return std::string("\"") + c + "\"";
}

bool IsBoardLetter(char c) { return c == EmptyCell || c == RedFlower || c == BlueFlower || c == House; }

}  // namespace

TBoardRead ReadBoardText(std::string_view text)
{
    TBoardReader reader;
    reader.Feed(text);
    return reader.Finish();
}

// One character at a time, so that a long run of empty lines after the
// board costs its reading and nothing more.
TBoardReader::TBoardReader() : read_{EmptySolveBoard(BoardSize, BoardSize), ""} {}

void TBoardReader::Feed(std::string_view piece)
{
    for (std::size_t i = 0; i < piece.size(); ++i) {
        if (Decided())
            return;
        const char c = piece[i];
        if (c == '\n' && line_ > BoardSize && column_ == 0 && !carriageReturn_) {
            // Past the board, a run of empty lines only counts, eight at a time.
            constexpr std::uint64_t EightNewlines = 0x0A0A0A0A0A0A0A0A;
            std::size_t end = i;
            for (std::uint64_t eight = 0; end + 8 <= piece.size(); end += 8) {
                std::memcpy(&eight, piece.data() + end, 8);
                if (eight != EightNewlines)
                    break;
            }
            while (end < piece.size() && piece[end] == '\n')
                ++end;
            line_ += static_cast<std::int64_t>(end - i);
            i = end - 1;
            continue;
        }
        if (c == '\n') {
            FillLine();
            if (Decided())
                return;
            ++line_;
            column_ = 0;
            carriageReturn_ = false;
            continue;
        }
        if (carriageReturn_) {
            carriageReturn_ = false;
            Char('\r');  // it did not end the line, so it is part of it
            if (Decided())
                return;
        }
        if (c == '\r')
            carriageReturn_ = true;
        else
            Char(c);
    }
}

void TBoardReader::Char(char c)
{
    const int column = ++column_;
    if (line_ > BoardSize)
        read_.Error = Where(line_, 1) + "the board has more than " + std::to_string(BoardSize) + " lines";
    else if (c == '\r')
        read_.Error = Where(line_, column) + "a carriage return (\"\\r\") that ends no line; lines end in \"\\n\" or " +
                      "\"\\r\\n\"";
    else if (column > BoardSize)
        read_.Error = Where(line_, column) + "the line is longer than " + std::to_string(BoardSize) + " characters";
    else if (!IsBoardLetter(c))
        read_.Error = Where(line_, column) + Shown(c) + " is not a board letter (space, C, P or H)";
    else
        Set(static_cast<int>(line_), column, c);
}

// Each cell is judged as it is read, so that a board that can no longer be
// valid is refused there and nothing after it is read.
void TBoardReader::Set(int row, int col, char kind)
{
    TSolveBoard& board = read_.Board;
    board.At(row, col) = kind;
    switch (HousePlacementAt(board, row, col)) {
    case THousePlacement::Kept: break;
    case THousePlacement::NoHouseAtCentre:
        read_.Error = WhereCell(row, col) + "the house \"H\" must stand here, found " + Shown(kind);
        break;
    case THousePlacement::SecondHouse:
        read_.Error = WhereCell(row, col) + "a second house; the only house stands in g7";
        break;
    case THousePlacement::NeighbourTaken:
        read_.Error = WhereCell(row, col) + "a neighbour of the house must be empty, found " + Shown(kind);
        break;
    }
}

// The rest of the line, which a short line leaves empty.
void TBoardReader::FillLine()
{
    for (int col = column_ + 1; line_ <= BoardSize && col <= BoardSize && !Decided(); ++col)
        Set(static_cast<int>(line_), col, EmptyCell);
}

TBoardRead TBoardReader::Finish()
{
    // A last line without its "\n" (a "\r" alone still makes one) is a line too.
    const std::int64_t lines = line_ - 1 + (column_ > 0 || carriageReturn_ ? 1 : 0);
    if (!Decided())
        FillLine();
    TBoardRead read = std::move(read_);
    if (read.Error.empty() && lines < BoardSize)
        read.Error = Where(lines + 1, 1) + "the board ends here; it needs " + std::to_string(BoardSize) + " lines";
    return read;
}
