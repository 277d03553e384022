// SPDX-License-Identifier: MIT
// The rules read the board from the program-wide Field. A tool that scores on
// a board other than the program's own puts that board there for as long as
// a TBoardOnField lives, and the program's own board goes back when it ends,
// however the scoring ends: whatever reads Field next, in the tool or in a
// test, sees the board the program was written for.
#pragma once

#include "evaluation/evaluation.h"

#include <cstring>

class TBoardOnField {
public:
    // The program's own board.
    TBoardOnField() { FillField(); }

    // rows x cols cells, kindAt(row, col) counting from 1, with the board's
    // centre on the house's cell; the cells around a smaller board are empty.
    template <class KindAt>
    TBoardOnField(int rows, int cols, KindAt kindAt)
    {
        std::memset(Field, EmptyCell, sizeof Field);
        const int rowShift = HouseRow - (rows + 1) / 2, colShift = HouseCol - (cols + 1) / 2;
        for (int row = 1; row <= rows; ++row)
            for (int col = 1; col <= cols; ++col)
                Field[row + rowShift][col + colShift] = kindAt(row, col);
    }

    ~TBoardOnField() { FillField(); }

    TBoardOnField(const TBoardOnField&) = delete;
    TBoardOnField& operator=(const TBoardOnField&) = delete;
};
