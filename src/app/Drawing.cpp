// SPDX-License-Identifier: MIT
#include "app/Drawing.h"

#include "platform/controls.h"
#include "geometry/board_geometry.h"
#include "geometry/route_path.h"

#include <vector>

void LoadBoardPicture(TImage& image) { image.Picture().LoadFromFile(BoardPictureFile); }

void DrawRoute(TImage& image)
{
    image.Repaint();  // the clean picture reaches the screen before the route is drawn over it
    TCanvas& canvas = image.Picture().Bitmap().Canvas();
    canvas.Pen.Color = RouteOrange;
    canvas.Pen.Width = RoutePenWidth;
    const std::vector<TRouteVertex> polyline = RoutePolyline();
    canvas.MoveTo(polyline.front().X, polyline.front().Y);
    for (std::size_t i = 1; i < polyline.size(); ++i)
        canvas.LineTo(polyline[i].X, polyline[i].Y);
}
