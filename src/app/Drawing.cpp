// SPDX-License-Identifier: MIT
#include "Drawing.h"

#include "board_geometry.h"
#include "controls.h"
#include "evaluation.h"

void LoadBoardPicture(TImage& image) { image.Picture().LoadFromFile(BoardPictureFile); }

void DrawRoute(TImage& image)
{
    image.Repaint();  // the clean picture reaches the screen before the route is drawn over it
    TCanvas& canvas = image.Picture().Bitmap().Canvas();
    canvas.Pen.Color = RouteOrange;
    canvas.Pen.Width = RoutePenWidth;
    canvas.MoveTo(RouteStartX, RouteStartY);
    for (int k = 1; k <= RouteLen; ++k)
        canvas.LineTo(RoutePointX(Route[k].Col), RoutePointY(Route[k].Row));
}
