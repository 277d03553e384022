#include "board_file.h"

#include "evaluation.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::string Where(int line, int column)
{
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
}

// The board's lines are its rows, so a cell is named by both.
std::string WhereCell(int row, int col)
{
    return "line " + std::to_string(row) + ", column " + std::to_string(col) + " ("
        + CellName(row, col) + "): ";
}

std::string Shown(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", byte);
        return std::string("byte ") + hex;
    }
    return std::string("\"") + c + "\"";
}

bool IsBoardLetter(char c)
{
    return c == EmptyCell || c == RedFlower || c == BlueFlower || c == House;
}

}  // namespace

TBoardRead ReadBoardText(std::string_view text)
{
    TBoardRead read{EmptySolveBoard(BoardSize, BoardSize), ""};
    TSolveBoard& board = read.Board;

    // One line at a time, so that a long run of empty lines after the board
    // costs its reading and nothing more.
    int lines = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view chars = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!chars.empty() && chars.back() == '\r')
            chars.remove_suffix(1);
        const int line = ++lines;
        if (line > BoardSize) {
            if (!chars.empty()) {
                read.Error = Where(line, 1) + "the board has more than " + std::to_string(BoardSize) + " lines";
                return read;
            }
            continue;
        }
        for (std::size_t j = 0; j < chars.size(); ++j) {
            const int column = static_cast<int>(j) + 1;
            if (column > BoardSize) {
                read.Error = Where(line, column) + "the line is longer than " + std::to_string(BoardSize)
                    + " characters";
                return read;
            }
            if (!IsBoardLetter(chars[j])) {
                read.Error = Where(line, column) + Shown(chars[j]) + " is not a board letter (space, C, P or H)";
                return read;
            }
            board.At(line, column) = chars[j];
        }
        for (std::size_t j = chars.size(); j < BoardSize; ++j)
            board.At(line, static_cast<int>(j) + 1) = EmptyCell;
    }
    if (lines < BoardSize) {
        read.Error = Where(lines + 1, 1) + "the board ends here; it needs " + std::to_string(BoardSize) + " lines";
        return read;
    }

    const auto refuse = [&](int row, int col, const std::string& why) { read.Error = WhereCell(row, col) + why; };
    if (board.At(HouseRow, HouseCol) != House) {
        refuse(HouseRow, HouseCol, "the house \"H\" must stand here, found " + Shown(board.At(HouseRow, HouseCol)));
        return read;
    }
    for (int row = 1; row <= BoardSize; ++row)
        for (int col = 1; col <= BoardSize; ++col) {
            const char kind = board.At(row, col);
            if (kind == House && (row != HouseRow || col != HouseCol)) {
                refuse(row, col, "a second house; the only house stands in g7");
                return read;
            }
            if (std::abs(row - HouseRow) + std::abs(col - HouseCol) == 1 && kind != EmptyCell) {
                refuse(row, col, "a neighbour of the house must be empty, found " + Shown(kind));
                return read;
            }
        }
    return read;
}
