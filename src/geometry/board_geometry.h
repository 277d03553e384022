// SPDX-License-Identifier: MIT
// Where the route meets the board picture: the picture's size and grid, the
// point each cell's route entry is drawn at, and the pen. The picture is drawn
// to this grid and the route onto it, so the two cannot drift apart.
#pragma once

#include <array>
#include <cstdint>

#include "evaluation/evaluation.h"

inline constexpr int BoardPictureWidth = 455;
inline constexpr int BoardPictureHeight = 452;

// The frame is two pixels thick, the inner lines one. Entry 0 is the inner
// pixel of the left (top) frame, entry 13 that of the right (bottom) one, so
// column c spans GridLineX[c - 1] + 1 to GridLineX[c] - 1: 30 or 31 pixels.
inline constexpr int FrameLeft = 35;
inline constexpr int FrameRight = 429;
inline constexpr int FrameTop = 32;
inline constexpr int FrameBottom = 426;
inline constexpr std::array<int, BoardSize + 1> GridLineX = {
    36, 65, 96, 126, 156, 186, 216, 247, 277, 307, 337, 367, 398, 428};
inline constexpr std::array<int, BoardSize + 1> GridLineY = {
    33, 62, 92, 123, 153, 183, 213, 244, 274, 304, 334, 365, 395, 425};
static_assert(GridLineX.front() == FrameLeft + 1 && GridLineX.back() == FrameRight - 1);
static_assert(GridLineY.front() == FrameTop + 1 && GridLineY.back() == FrameBottom - 1);

// The route entry of row r, column c is drawn at (31 c + 10, 31 r + 10),
// inside its cell; the house g7 at (227, 227).
constexpr int RoutePointX(int col) { return 31 * col + 10; }
constexpr int RoutePointY(int row) { return 31 * row + 10; }

// Every drawing starts here, not at the house's point: a short diagonal
// stroke into the first cell.
inline constexpr int RouteStartX = 233;
inline constexpr int RouteStartY = 233;

// The route's orange, which the score box shares: the Windows colour
// $000A9CEB (blue, green, red from the top), red 235, green 156, blue 10.
inline constexpr std::int32_t RouteOrange = 695531;
inline constexpr int RoutePenWidth = 3;
