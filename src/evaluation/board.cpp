// SPDX-License-Identifier: MIT
#include "evaluation/evaluation.h"

#include <cstring>

char Field[BoardSize + 1][BoardSize + 1];
char Visited[BoardSize + 1][BoardSize + 1];
TRouteStep Route[MaxRouteLen + 1];
int RouteLen = 0;
TEvaluationTrace Trace;

namespace {

// Each row is exactly BoardSize characters, its trailing spaces included, since FillField copies
// that many without looking for the end. Column 1 is the first character, so the H at offset 6 of
// row g lands in Field[7][7].
constexpr const char* BoardRows[BoardSize] = {
    "    C  P   P ",  // a
    "  P   C C    ",  // b
    "    C    C  C",  // c
    " P C CP      ",  // d
    "C         C  ",  // e
    "    C   P  P ",  // f
    "CP    H  C   ",  // g
    "   C      P  ",  // h
    "  C  P  C   C",  // i
    "P      C   C ",  // j
    "    C    P   ",  // k
    " C   P  C C  ",  // l
    "  C    C    P",  // m
};

}  // namespace

void FillField()
{
    std::memset(Field, EmptyCell, sizeof Field);
    for (int row = 1; row <= BoardSize; ++row)
        std::memcpy(&Field[row][1], BoardRows[row - 1], BoardSize);
}

void ResetVisited() { std::memset(Visited, FreeMark, sizeof Visited); }

// The house is worth nothing, so a route that never leaves it sums to 0, which ScoreRoute tells
// apart from a scoring loop.
int CellPoints(char kind)
{
    switch (kind) {
    case EmptyCell: return 1;
    case RedFlower: return 3;
    case BlueFlower: return 4;
    default: return 0;  // the house
    }
}
