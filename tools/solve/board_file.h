// Reading a board from text: 13 lines of 13 board letters.
#pragma once

#include "solver.h"

#include <string>
#include <string_view>

struct TBoardRead {
    TSolveBoard Board;
    std::string Error;  // "" when the board was read; otherwise "line L, column C: why"
};

// Lines end in "\n" or "\r\n". A line shorter than 13 characters is filled
// up with spaces, since editors like to trim trailing spaces; empty lines
// after the thirteenth are ignored. The house must stand in g7, the only one,
// with its four neighbours empty.
TBoardRead ReadBoardText(std::string_view text);
