// SPDX-License-Identifier: MIT
// The picture lorvane-score writes with --picture against the window's own
// drawing after "Calc": every pixel the same.
#include "window_fixture.h"

#include "../support/png_pixels.h"
#include "score/score.h"

#include <fstream>
#include <sstream>

namespace {

// Sends each route text down two paths: typed into the route box and evaluated by the button, and
// written to a file that RunScore reads in the same process. The score RunScore prints is held
// against the score box, and its PNG against the window's picture. That picture is a copy taken
// before RunScore runs, so nothing the call does can alter it.
struct TRouteCase {
    const char* name;
    std::string text;
};

// Lorvane's own board's best loop, 154 cells, in lines the route box does not wrap.
const std::string LongLoop =
    "g7, g8, f8, e8, e9, e10, e11, e12, d12, d11, c11, c12,\n"
    "b12, b13, c13, d13, e13, f13, g13, h13, h12, g12, f12, f11,\n"
    "f10, f9, g9, h9, h10, h11, i11, j11, j12, j13, k13, l13,\n"
    "m13, m12, m11, m10, l10, l11, l12, k12, k11, k10, j10, i10,\n"
    "i9, i8, i7, i6, j6, k6, l6, l7, l8, k8, k7, j7,\n"
    "j8, j9, k9, l9, m9, m8, m7, m6, m5, l5, k5, j5,\n"
    "j4, k4, l4, m4, m3, m2, m1, l1, l2, l3, k3, j3,\n"
    "j2, j1, i1, h1, h2, i2, i3, i4, i5, h5, h4, h3,\n"
    "g3, f3, e3, e4, e5, e6, d6, c6, b6, b5, c5, d5,\n"
    "d4, d3, d2, e2, f2, f1, e1, d1, c1, b1, a1, a2,\n"
    "b2, c2, c3, c4, b4, a4, a5, a6, a7, b7, c7, c8,\n"
    "b8, a8, a9, a10, a11, b11, b10, c10, d10, d9, d8, d7,\n"
    "e7, f7, f6, f5, f4, g4, g5, g6, h6, h7, g7";

const TRouteCase RouteCases[] = {
    {"example", "g7, f7, f8, f9, g9, h9, i9, j9, j8, j7,\ni7, h7, g7"},
    {"house alone", "g7"},
    {"empty", ""},
    {"cut at the red flower d4", "g7, f7, e7, d7, d6, d5, d4, e4, e5, e6, f6, g6, g7"},
    {"long loop", LongLoop},
};

}  // namespace

class PictureTest : public WindowTest {};

TEST_F(PictureTest, ScorePictureIsTheWindowsDrawing)
{
    for (const TRouteCase& c : RouteCases) {
        SCOPED_TRACE(c.name);
        TypeRoute(QString::fromStdString(c.text));
        ClickCalc();
        const QImage window = Picture();

        const std::string routeFile = (folder_.Path() / "route.txt").string();
        const std::string pictureFile = (folder_.Path() / "route.png").string();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // RunScore opens it.
        std::ofstream(routeFile, std::ios::binary) << c.text;
        std::istringstream in;
        std::ostringstream out, err;
        const std::vector<std::string_view> args = {"--picture", pictureFile, routeFile};
        ASSERT_EQ(RunScore(args, {in, out, err}), ScoreExitOk) << err.str();
        // The file name as passed, a colon, a space and the score: the example's line ends in
        // "route.txt: 18".
        EXPECT_EQ(out.str(), routeFile + ": " + form_->Edit1->Text() + "\n");

        const TPngPixels tool = ReadPngPixels(pictureFile);
        // Sizes first, as the loop takes its bounds from the window but its stride from the PNG:
        // at a width of 455, pixel (2, 1) is at 1 * 455 + 2 = 457.
        ASSERT_EQ(tool.Width, window.width());
        ASSERT_EQ(tool.Height, window.height());
        // Counts each mismatch but reports only the first five.
        int differing = 0;
        for (int y = 0; y < window.height(); ++y)
            for (int x = 0; x < window.width(); ++x)
                if (tool.Pixels[static_cast<std::size_t>(y * tool.Width + x)] != window.pixel(x, y) && differing++ < 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ")";
        EXPECT_EQ(differing, 0);
    }
}
