// SPDX-License-Identifier: MIT
#include "window_fixture.h"

#include "app/Drawing.h"
#include "evaluation/evaluation.h"
#include "geometry/board_geometry.h"
#include "platform/graphics.h"

#include <array>
#include <cmath>
#include <fstream>

#include <sys/stat.h>

namespace {

const QRgb Orange = qRgb(235, 156, 10);

QImage FilePicture()
{
    TPicture picture([] {});
    picture.LoadFromFile("kucica.bmp");
    return QtImage(picture.Bitmap()).copy();
}

// Where the route points lie, written out: 31 c + 10 for column (row) c.
constexpr std::array<int, 14> PointAt = {0, 41, 72, 103, 134, 165, 196, 227, 258, 289, 320, 351, 382, 413};

QPoint RoutePoint(int row, int col)
{
    return {PointAt[static_cast<std::size_t>(col)], PointAt[static_cast<std::size_t>(row)]};
}

// The drawn polyline of the route the last evaluation left, from the start point.
std::vector<QPoint> Polyline()
{
    std::vector<QPoint> points{{233, 233}};
    for (int k = 1; k <= RouteLen; ++k)
        points.push_back(RoutePoint(Route[k].Row, Route[k].Col));
    return points;
}

// Distance from p to the segment a-b.
double Distance(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = length2 == 0 ? 0 : std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0);
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

}  // namespace

class DrawingTest : public WindowTest {
protected:
    void Calc(const QString& route)
    {
        TypeRoute(route);
        ClickCalc();
    }
};

// The picture the window shows and the platform's bitmap are the same pixels
// (what is drawn where is in the contract table).
TEST_F(DrawingTest, BitmapHandsOutThePixelsThePictureShows)
{
    ClickCalc();
    ASSERT_EQ(form_->Edit1->Text(), "18");
    const QImage drawn = Picture();
    const TBitmap& bitmap = form_->Image1->Picture().Bitmap();
    ASSERT_EQ(bitmap.Width(), drawn.width());
    ASSERT_EQ(bitmap.Height(), drawn.height());
    const QPoint g7 = RoutePoint(7, 7), g9 = RoutePoint(7, 9);
    for (const QPoint p : {g7, g9, QPoint(0, 0), QPoint(35, 100), QPoint(454, 451)}) {
        SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
        const QRgb rgb = drawn.pixel(p);
        EXPECT_EQ(bitmap.Pixel(p.x(), p.y()), qBlue(rgb) << 16 | qGreen(rgb) << 8 | qRed(rgb));
    }
    EXPECT_EQ(bitmap.Pixel(g7.x(), g7.y()), RouteOrange);
}

// The system's 3-pixel pen: along a segment parallel to an axis it covers
// exactly the pixels within 1 pixel of it, three rows or columns centred on
// the route points, and its round ends make round joins, so at every corner
// the 3 x 3 square around the point is drawn but for its outermost pixel,
// whichever way the route turns there. The short diagonal stroke from the
// start has a shape of its own and is left out here.
TEST_F(DrawingTest, LineIsAThreePixelBandWithRoundJoins)
{
    struct Case {
        const char* name;
        QString route;
    };
    const Case cases[] = {
        {"clockwise", "g7, f7, f8, f9, g9, h9, i9, j9, j8, j7, i7, h7, g7"},
        {"anticlockwise", "g7, h7, i7, j7, j8, j9, i9, h9, g9, f9, f8, f7, g7"},
    };
    const QImage clean = FilePicture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calc(c.route);
        ASSERT_EQ(form_->Edit1->Text(), "18");
        ASSERT_EQ(RouteLen, 13);
        const QImage drawn = Picture();
        const std::vector<QPoint> line = Polyline();
        QRect around;
        for (std::size_t i = 1; i < line.size(); ++i)
            around |= QRect(line[i], QSize(1, 1));
        around.adjust(-4, -4, 4, 4);
        int wrong = 0;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x) {
                if (Distance(QPointF(x, y), line[0], line[1]) <= 3)
                    continue;
                double nearest = 1e9;
                for (std::size_t i = 2; i < line.size(); ++i)
                    nearest = std::min(nearest, Distance(QPointF(x, y), line[i - 1], line[i]));
                const QRgb expected = nearest <= 1 ? Orange : clean.pixel(x, y);
                if (drawn.pixel(x, y) != expected && ++wrong <= 20)
                    ADD_FAILURE() << x << "," << y << (nearest <= 1 ? " left out" : " drawn") << ", " << nearest
                                  << " from the line";
            }
        EXPECT_EQ(wrong, 0);
        for (std::size_t i = 2; i + 1 < line.size(); ++i) {
            const QPoint in = line[i] - line[i - 1];
            const QPoint out = line[i + 1] - line[i];
            const QPoint inStep(in.x() > 0 ? 1 : in.x() < 0 ? -1 : 0, in.y() > 0 ? 1 : in.y() < 0 ? -1 : 0);
            const QPoint outStep(out.x() > 0 ? 1 : out.x() < 0 ? -1 : 0, out.y() > 0 ? 1 : out.y() < 0 ? -1 : 0);
            if (inStep == outStep)
                continue;
            const QPoint outermost = line[i] + inStep - outStep;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QPoint p = line[i] + QPoint(dx, dy);
                    EXPECT_EQ(drawn.pixel(p), p == outermost ? clean.pixel(p) : Orange)
                        << "point " << i << " " << dx << "," << dy;
                }
        }
    }
}

TEST_F(DrawingTest, RouteCutAtAFlowerEndsThere)
{
    // Turns in the red flower i9: the line ends in i9 and never reaches i8.
    Calc("g7, f7, f8, f9, g9, h9, i9, i8, i7, h7, g7");
    ASSERT_EQ(RouteLen, 7);
    const QImage drawn = Picture();
    const QImage clean = FilePicture();
    EXPECT_EQ(drawn.pixel(RoutePoint(9, 9)), Orange);
    for (QPoint p : {RoutePoint(9, 8), RoutePoint(9, 7), RoutePoint(8, 7), (RoutePoint(9, 9) + RoutePoint(9, 8)) / 2}) {
        SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
        EXPECT_EQ(drawn.pixel(p), clean.pixel(p));
    }
}

TEST_F(DrawingTest, LinesOutsideASmallerPictureAreClipped)
{
    // A 40 x 40 picture: the route runs far outside it.
    const QImage small = [] {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }();
    ASSERT_TRUE(small.save(QString::fromStdString((folder_.Path() / "kucica.bmp").string()), "BMP"));
    ClickCalc();
    EXPECT_EQ(form_->Edit1->Text(), "18");
    EXPECT_EQ(Picture().size(), QSize(40, 40));
    EXPECT_EQ(Picture(), small);  // the whole route lies beyond the picture's edges
}

// Missing, directory, empty, short and non-bitmap files are cases of the
// platform table, run on both back ends; these two exist only where files
// can be pipes and devices.
TEST_F(DrawingTest, PipesAndDevicesEndCalcWithoutHangingAndKeepThePicture)
{
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        std::string error;
    };
    const Case cases[] = {
        // Neither may hang "Calc": no one ever writes to the pipe, and the
        // device never ends.
        {"named pipe",
            [](const auto& p) {
                std::filesystem::remove(p);
                ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
            },
            "Cannot open file kucica.bmp"},
        {"device",
            [](const auto& p) {
                std::filesystem::remove(p);
                std::filesystem::create_symlink("/dev/zero", p);
            },
            "Cannot open file kucica.bmp"},
    };
    ClickCalc();
    const QImage before = Picture();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypeRoute("g7, f7, g7");
        errors_.clear();
        c.make(folder_.Path() / "kucica.bmp");
        ClickCalc();
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_EQ(errors_[0], c.error);
        EXPECT_EQ(form_->Edit1->Text(), "18");
        EXPECT_EQ(Picture(), before);
        std::filesystem::remove_all(folder_.Path() / "kucica.bmp");
        PutPictureFile();
        TypeRoute("g7, f7, f8, f9, g9, h9, i9, j9, j8, j7, i7, h7, g7");
        ClickCalc();
        ASSERT_EQ(form_->Edit1->Text(), "18");
    }
}

TEST_F(DrawingTest, StoredPictureIsShownFromStartUp)
{
    EXPECT_EQ(Picture().size(), QSize(455, 452));
    EXPECT_EQ(Picture(), FilePicture());
}
