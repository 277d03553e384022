// SPDX-License-Identifier: MIT
#include "geometry/route_path.h"

#include "evaluation/evaluation.h"
#include "geometry/board_geometry.h"

// Maps each kept route entry from its board cell to a picture pixel, row 7, column 7 becoming
// (227, 227), behind a fixed first vertex.
std::vector<TRouteVertex> RoutePolyline()
{
    std::vector<TRouteVertex> polyline;
    polyline.reserve(static_cast<std::size_t>(RouteLen) + 1);
    polyline.push_back({RouteStartX, RouteStartY});
    for (int k = 1; k <= RouteLen; ++k)
        polyline.push_back({RoutePointX(Route[k].Col), RoutePointY(Route[k].Row)});
    return polyline;
}
