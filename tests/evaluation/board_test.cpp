// SPDX-License-Identifier: MIT
#include "evaluation/evaluation.h"
#include "route_text.h"

#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

class Board : public ::testing::Test {
protected:
    void SetUp() override { FillField(); }
};

// The kinds are spelled as the rules write them, so a wrong constant shows.
TEST_F(Board, Counts)
{
    int red = 0, blue = 0, house = 0, empty = 0;
    for (int r = 1; r <= BoardSize; ++r)
        for (int c = 1; c <= BoardSize; ++c)
            switch (Field[r][c]) {
            case 'C': ++red; break;
            case 'P': ++blue; break;
            case 'H': ++house; break;
            case ' ': ++empty; break;
            default: ADD_FAILURE() << "cell " << CellName(r, c) << " holds " << int(Field[r][c]);
            }
    EXPECT_EQ(red, 25);
    EXPECT_EQ(blue, 14);
    EXPECT_EQ(house, 1);
    EXPECT_EQ(empty, 129);
}

TEST_F(Board, CellKinds)
{
    struct Case {
        int row, col;
        char kind;
    };
    const Case cases[] = {
        {7, 7, House},         // g7
        {1, 5, RedFlower},     // a5
        {1, 8, BlueFlower},    // a8
        {1, 1, EmptyCell},     // a1, the top-left corner
        {13, 13, BlueFlower},  // m13, the bottom-right corner
        {1, 13, EmptyCell},    // a13
        {13, 1, EmptyCell},    // m1
        {5, 1, RedFlower},     // e1, first column
        {3, 13, RedFlower},    // c13, last column
        {7, 2, BlueFlower},    // g2
        {7, 10, RedFlower},    // g10
        {10, 1, BlueFlower},   // j1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CellName(c.row, c.col));
        EXPECT_EQ(Field[c.row][c.col], c.kind);
    }
}

// The flower rules never look before entry 1 or past RouteLen - 2 only because
// every neighbour of the house is empty.
TEST_F(Board, HouseNeighboursAreEmpty)
{
    const int around[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& d : around) {
        const int r = HouseRow + d[0], c = HouseCol + d[1];
        SCOPED_TRACE(CellName(r, c));
        EXPECT_EQ(Field[r][c], EmptyCell);
    }
}

// Points as the rules' text gives them: empty 1, red 3, blue 4, the house 0;
// so the whole board is worth 129 + 25 * 3 + 14 * 4 = 260.
TEST_F(Board, PointsOfEachKind)
{
    const struct {
        const char* Kind;
        char Cell;
        int Points;
    } cases[] = {{"empty cell", ' ', 1}, {"red flower", 'C', 3}, {"blue flower", 'P', 4}, {"the house", 'H', 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        EXPECT_EQ(CellPoints(c.Cell), c.Points);
    }
    int board = 0;
    for (int r = 1; r <= BoardSize; ++r)
        for (int c = 1; c <= BoardSize; ++c)
            board += CellPoints(Field[r][c]);
    EXPECT_EQ(board, 260);
}

// After a reset every cell is free, whatever was there: marks of any kind,
// or what an evaluation left.
TEST_F(Board, ResetVisitedClearsWhateverWasLeft)
{
    const std::string_view example[] = {"g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,", "i7, h7, g7"};
    const struct {
        const char* Name;
        std::function<void()> Mark;
    } cases[] = {
        {"stray marks",
            [] {
                std::memset(Visited, TakenMark, sizeof Visited);
                Visited[1][1] = 'x';
                Visited[13][13] = '\0';
            }},
        {"an evaluation",
            [&example] {
                ASSERT_EQ(EvaluateRoute(example), 18);
                ASSERT_EQ(Visited[6][7], TakenMark);  // f7
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Mark();
        ResetVisited();
        for (int r = 1; r <= BoardSize; ++r)
            for (int col = 1; col <= BoardSize; ++col) {
                SCOPED_TRACE(CellName(r, col));
                ASSERT_EQ(Visited[r][col], FreeMark);
            }
    }
}
