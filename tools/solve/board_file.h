// SPDX-License-Identifier: MIT
// Reading a board from text: 13 lines of 13 board letters.
#pragma once

#include "solve/solve_board.h"

#include <cstdint>
#include <string>
#include <string_view>

struct TBoardRead {
    TSolveBoard Board;
    std::string Error;  // "" when the board was read; otherwise "line L, column C: why"
};

// Lines end in "\n" or "\r\n". A line shorter than 13 characters is filled
// up with spaces, since editors like to trim trailing spaces; empty lines
// after the thirteenth are ignored. The house must stand in g7, the only one,
// with its four neighbours empty. The first fault in the order of reading is
// the one told.
TBoardRead ReadBoardText(std::string_view text);

// The same, for text that arrives in pieces: a file or a stream of any
// length is judged as the whole of it would be, holding one board and no
// more. Once Decided(), nothing that follows can change the verdict.
class TBoardReader {
public:
    TBoardReader();
    void Feed(std::string_view piece);
    bool Decided() const { return !read_.Error.empty(); }
    TBoardRead Finish();

private:
    void Char(char c);
    void Set(int row, int col, char kind);
    void FillLine();

    TBoardRead read_;
    // The line being read. A file or a pipe can hold more than 2^31 empty
    // lines after the board, and the count must not wrap into a row.
    std::int64_t line_ = 1;
    int column_ = 0;               // characters of it so far
    bool carriageReturn_ = false;  // a "\r" that ends the line if "\n" comes next
};
