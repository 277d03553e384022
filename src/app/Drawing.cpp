#include "Drawing.h"

#include "controls.h"
#include "evaluation.h"

namespace {

constexpr int RouteWidth = 3;

int PointX(const TRouteStep& step) { return 31 * step.Col + 10; }
int PointY(const TRouteStep& step) { return 31 * step.Row + 10; }

}  // namespace

void LoadBoardPicture(TImage& image)
{
    image.Picture().LoadFromFile(BoardPictureFile);
}

void DrawRoute(TImage& image)
{
    image.Repaint();  // the clean picture reaches the screen before the route is drawn over it
    TCanvas& canvas = image.Picture().Bitmap().Canvas();
    canvas.Pen.Color = RouteOrange;
    canvas.Pen.Width = RouteWidth;
    // Not the house's own point (227, 227): every drawing begins with a short
    // diagonal stroke into the first cell.
    canvas.MoveTo(233, 233);
    for (int k = 1; k <= RouteLen; ++k)
        canvas.LineTo(PointX(Route[k]), PointY(Route[k]));
}
