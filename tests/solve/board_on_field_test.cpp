// SPDX-License-Identifier: MIT
// The board the tools score on stands on Field only while they score: the
// program's own board is back afterwards, however the scoring ended.
#include "board_on_field.h"
#include "evaluation/evaluation.h"
#include "solve/solver.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TFieldCopy = std::array<char, sizeof Field>;

TFieldCopy FieldNow()
{
    TFieldCopy copy;
    std::memcpy(copy.data(), Field, sizeof Field);
    return copy;
}

TFieldCopy OwnField()
{
    FillField();
    return FieldNow();
}

TEST(BoardOnField, HoldsTheBoardWithItsHouseOnG7)
{
    const TFieldCopy own = OwnField();
    TSolveBoard board = EmptySolveBoard(5, 3);
    board.At(1, 1) = RedFlower;
    board.At(5, 3) = BlueFlower;
    {
        const TBoardOnField onField = OnField(board);
        EXPECT_EQ(Field[5][6], RedFlower);
        EXPECT_EQ(Field[9][8], BlueFlower);
        EXPECT_EQ(Field[HouseRow][HouseCol], House);
        EXPECT_EQ(Field[1][5], EmptyCell);  // a flower of the program's own board, round the smaller one
    }
    EXPECT_EQ(FieldNow(), own);
}

// Each way the tools score on another board, and each way the scoring ends.
TEST(BoardOnField, TheOwnBoardIsBackHoweverTheScoringEnds)
{
    const TSolveBoard empty = EmptySolveBoard(BoardSize, BoardSize);
    const std::vector<TLoopCell> square{{7, 7}, {6, 7}, {6, 8}, {7, 8}, {7, 7}};
    struct TCase {
        std::string Name;
        std::function<void()> Score;
    };
    const std::vector<TCase> cases{
        {"a loop scored", [&] { EXPECT_GT(LoopScore(empty, square), 0); }},
        {"a loop that breaks a rule",
            [&] {
                EXPECT_EQ(LoopScore(empty, {{7, 7}, {6, 7}, {6, 9}, {7, 7}}), 0);
            }},
        {"a solve", [] { EXPECT_TRUE(SolveLoop(EmptySolveBoard(5, 5)).Optimal); }},
        {"a throw while scoring",
            [&] {
                EXPECT_THROW(
                    [&] {
                        const TBoardOnField onField = OnField(empty);
                        EvaluateRouteText("g7, f7, g7");
                        throw std::runtime_error("scoring failed");
                    }(),
                    std::runtime_error);
            }},
        {"an early return",
            [&] {
                const auto firstCell = [&]() -> char {
                    const TBoardOnField onField = OnField(empty);
                    if (Field[1][1] == EmptyCell)
                        return Field[1][1];
                    return EvaluateRouteText("g7, f7, g7") == 0 ? '0' : '1';
                };
                EXPECT_EQ(firstCell(), EmptyCell);
            }},
    };
    const TFieldCopy own = OwnField();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Score();
        EXPECT_EQ(FieldNow(), own);
    }
}

}  // namespace
