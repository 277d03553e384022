#include "evaluation.h"
#include "route_text.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

class Board : public ::testing::Test {
protected:
    void SetUp() override { FillField(); }
};

TEST_F(Board, Counts)
{
    int red = 0, blue = 0, house = 0, empty = 0;
    for (int r = 1; r <= BoardSize; ++r)
        for (int c = 1; c <= BoardSize; ++c)
            switch (Field[r][c]) {
            case RedFlower: ++red; break;
            case BlueFlower: ++blue; break;
            case House: ++house; break;
            case EmptyCell: ++empty; break;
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
    EXPECT_EQ(Field[HouseRow][HouseCol], House);
    const int around[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& d : around) {
        const int r = HouseRow + d[0], c = HouseCol + d[1];
        SCOPED_TRACE(CellName(r, c));
        EXPECT_EQ(Field[r][c], EmptyCell);
    }
}

TEST(CellPoints, ByKind)
{
    EXPECT_EQ(CellPoints(EmptyCell), 1);
    EXPECT_EQ(CellPoints(RedFlower), 3);
    EXPECT_EQ(CellPoints(BlueFlower), 4);
    EXPECT_EQ(CellPoints(House), 0);
}

TEST(ResetVisited, ClearsWhateverWasLeft)
{
    std::memset(Visited, TakenMark, sizeof Visited);
    Visited[1][1] = 'x';
    Visited[13][13] = '\0';
    ResetVisited();
    for (int r = 1; r <= BoardSize; ++r)
        for (int c = 1; c <= BoardSize; ++c) {
            SCOPED_TRACE(CellName(r, c));
            ASSERT_EQ(Visited[r][c], FreeMark);
        }
}

TEST(ResetVisited, ClearsWhatAnEvaluationMarked)
{
    FillField();
    const std::string_view lines[] = {"g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,", "i7, h7, g7"};
    ASSERT_EQ(EvaluateRoute(lines), 18);
    ASSERT_EQ(Visited[6][7], TakenMark);  // f7
    ResetVisited();
    for (int r = 1; r <= BoardSize; ++r)
        for (int c = 1; c <= BoardSize; ++c) {
            SCOPED_TRACE(CellName(r, c));
            ASSERT_EQ(Visited[r][c], FreeMark);
        }
}
