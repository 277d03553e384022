// SPDX-License-Identifier: MIT
// The route the last evaluation kept, as the one line the window, the
// pictures and the tests draw: walked here once, so none of them can start
// it elsewhere or skip a point.
#pragma once

#include <vector>

struct TRouteVertex {
    int X = 0;
    int Y = 0;
};

// The route's start point, then the point of each of Route[1] to
// Route[RouteLen], on the board picture's grid. An empty route is the start
// point alone.
std::vector<TRouteVertex> RoutePolyline();
