#include "evaluation.h"

#include <gtest/gtest.h>

TEST(Board, Counts)
{
    FillField();
    int red = 0, blue = 0, house = 0, empty = 0;
    for (int r = 1; r <= BoardSize; ++r)
        for (int c = 1; c <= BoardSize; ++c)
            switch (Field[r][c]) {
            case RedFlower: ++red; break;
            case BlueFlower: ++blue; break;
            case House: ++house; break;
            case EmptyCell: ++empty; break;
            default: ADD_FAILURE() << "cell " << r << "," << c;
            }
    EXPECT_EQ(red, 25);
    EXPECT_EQ(blue, 14);
    EXPECT_EQ(house, 1);
    EXPECT_EQ(empty, 129);
}
