// SPDX-License-Identifier: MIT
// The route as the canvas draws it on the picture, pixel by pixel.
#include "contract_test.h"

#include "evaluation/evaluation.h"
#include "geometry/route_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Presses "Calc" and compares the drawn picture, pixel by pixel, with the same picture decoded
// straight from its file, so that what differs is the route's ink. Polyline rebuilds the expected
// line from the Route and RouteLen that the last press left, so it must be called after the press.
// Distance then limits how far ink may lie from that line.
constexpr TColor Orange = 0x0A9CEB;  // red 235, green 156, blue 10

TRouteVertex RoutePoint(int row, int col) { return {31 * col + 10, 31 * row + 10}; }
TRouteVertex Middle(TRouteVertex a, TRouteVertex b) { return {(a.X + b.X) / 2, (a.Y + b.Y) / 2}; }

double Distance(TRouteVertex p, TRouteVertex a, TRouteVertex b)
{
    const double abx = b.X - a.X, aby = b.Y - a.Y;
    const double length2 = abx * abx + aby * aby;
    // Clamping t measures a point beyond an end to that end: for (233, 236) and the segment (233,
    // 233) to (227, 227), t is -18 / 72, becomes 0, and the distance is 3.
    const double t = length2 == 0 ? 0 : std::clamp(((p.X - a.X) * abx + (p.Y - a.Y) * aby) / length2, 0.0, 1.0);
    return std::hypot(p.X - (a.X + t * abx), p.Y - (a.Y + t * aby));
}

std::vector<TRouteVertex> Polyline()
{
    // The fixed first point gives even a one-cell route a segment; the cells of Route count from
    // 1.
    std::vector<TRouteVertex> points{{233, 233}};
    for (int k = 1; k <= RouteLen; ++k)
        points.push_back(RoutePoint(Route[k].Row, Route[k].Col));
    return points;
}

}  // namespace

TEST_F(ContractTest, ExampleRouteIsOrangeAndNothingFarFromItChanges)
{
    PressButton(*form_->Button1);
    ASSERT_EQ(Score(), "18");
    ASSERT_EQ(RouteLen, 13);
    const TSnapshot drawn = Picture();
    const TSnapshot clean = FilePicture();
    ASSERT_EQ(drawn.Width, 455);
    ASSERT_EQ(drawn.Height, 452);
    const std::vector<TRouteVertex> line = Polyline();
    for (std::size_t i = 1; i < line.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "segment " << i);
        EXPECT_EQ(drawn.At(line[i]), Orange);
        EXPECT_EQ(drawn.At(Middle(line[i - 1], line[i])), Orange);
    }
    int changed = 0;
    for (int y = 0; y < drawn.Height; ++y)
        for (int x = 0; x < drawn.Width; ++x) {
            if (drawn.At(x, y) == clean.At(x, y))
                continue;
            ++changed;
            double nearest = 1e9;
            for (std::size_t i = 1; i < line.size(); ++i)
                nearest = std::min(nearest, Distance({x, y}, line[i - 1], line[i]));
            EXPECT_LE(nearest, 2.5) << x << "," << y;
            EXPECT_EQ(drawn.At(x, y), Orange) << x << "," << y;
        }
    // 13 cells make 12 steps of 31 pixels, each about 3 pixels wide.
    EXPECT_GT(changed, 3 * 31 * 12);

    // The pen's round ends make round joins: at every corner the 3 x 3
    // square around the point is orange but for its outermost pixel.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    // Point 1 is left out because the slanting opening stroke enters it, the last because nothing
    // leaves it.
    for (std::size_t i = 2; i + 1 < line.size(); ++i) {
        const TRouteVertex in{sign(line[i].X - line[i - 1].X), sign(line[i].Y - line[i - 1].Y)};
        const TRouteVertex out{sign(line[i + 1].X - line[i].X), sign(line[i + 1].Y - line[i].Y)};
        if (in.X == out.X && in.Y == out.Y)
            continue;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                // Up to f7 and then right to f8, in is (0, -1) and out is (1, 0), so the pixel at
                // (-1, -1) keeps the file's colour.
                const bool outermost = dx == in.X - out.X && dy == in.Y - out.Y;
                const TRouteVertex p{line[i].X + dx, line[i].Y + dy};
                EXPECT_EQ(drawn.At(p), outermost ? clean.At(p) : Orange) << "point " << i << " " << dx << "," << dy;
            }
    }
}

TEST_F(ContractTest, ShortAndEmptyRoutesDrawOnlyWhatTheyHold)
{
    Calc("g7");
    ASSERT_EQ(RouteLen, 1);
    const TSnapshot stroke = Picture();
    const TSnapshot clean = FilePicture();
    for (const TRouteVertex p : {TRouteVertex{227, 227}, TRouteVertex{230, 230}, TRouteVertex{233, 233}})
        EXPECT_EQ(stroke.At(p), Orange) << p.X << "," << p.Y;
    for (int y = 0; y < stroke.Height; ++y)
        for (int x = 0; x < stroke.Width; ++x)
            if (stroke.At(x, y) != clean.At(x, y)) {
                EXPECT_TRUE(x >= 225 && x <= 235 && y >= 225 && y <= 235) << x << "," << y;
            }

    // The stroke of the press before must be gone, since the whole picture has to equal the
    // file's.
    Calc("");
    EXPECT_EQ(RouteLen, 0);
    EXPECT_TRUE(Picture() == clean);
}
