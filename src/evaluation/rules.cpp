// SPDX-License-Identifier: MIT
#include "evaluation/evaluation.h"

#include <cstdlib>

namespace {

bool IsHouse(const TRouteStep& step) { return step.Row == HouseRow && step.Col == HouseCol; }

std::int32_t StepDirection(const TRouteStep& from, const TRouteStep& to)
{
    if (to.Row == from.Row - 1)
        return DirUp;
    if (to.Row == from.Row + 1)
        return DirDown;
    if (to.Col == from.Col - 1)
        return DirLeft;
    return DirRight;
}

void SetBreak(TRouteBreak why, int entry, int nextRow = 0, int nextCol = 0)
{
    Trace.Break = why;
    Trace.BreakEntry = entry;
    Trace.NextRow = nextRow;
    Trace.NextCol = nextCol;
}

}  // namespace

void CheckRoute()
{
    for (int k = 1; k < RouteLen; ++k) {
        const TRouteStep& here = Route[k];
        const TRouteStep& next = Route[k + 1];
        if (std::abs(here.Row - next.Row) + std::abs(here.Col - next.Col) != 1) {
            SetBreak(TRouteBreak::NotNeighbour, k, next.Row, next.Col);
            RouteLen = k;
            return;
        }
        Route[k].Dir = StepDirection(here, next);
    }
}

// The flower rules look at the turn marks of the entries j-2, j-1 and j, where
// Turn of entry k tells whether the route turns in the cell of entry k+1. Those
// marks are set for entries 1 to RouteLen-2 only, so a flower at entry 1, 2 or
// RouteLen-1 would read a mark that was never set, or one before the route.
//
// It never happens, and no check is needed for it: once the house test has
// passed, entries 1 and RouteLen are the house, and since every step goes to a
// neighbouring cell, entries 2 and RouteLen-1 are neighbours of the house. The
// board keeps all four of those neighbours empty, so a flower can only stand at
// an entry 3 <= j <= RouteLen-2, whose three marks all lie inside the route.
// A board that breaks that promise is not a board this game is played on.
int ScoreRoute()
{
    if (RouteLen == 0) {
        SetBreak(TRouteBreak::NothingRead, 0);
        return 0;
    }
    // A cut made by CheckRoute is the first reason for a route not to close,
    // so the house test only names itself when nothing was cut before it.
    if (!IsHouse(Route[1])) {
        if (Trace.Break == TRouteBreak::None)
            SetBreak(TRouteBreak::NotFromHouse, 1);
        return 0;
    }
    if (!IsHouse(Route[RouteLen])) {
        if (Trace.Break == TRouteBreak::None)
            SetBreak(TRouteBreak::NotToHouse, RouteLen);
        return 0;
    }

    // Three entries g7, f7, g7 step straight back: that counts as a turn too.
    for (int k = 1; k <= RouteLen - 2; ++k)
        Route[k].Turn = Route[k + 1].Dir != Route[k].Dir ? TurnMark : StraightMark;

    int score = 0;
    for (int j = 1; j <= RouteLen - 1; ++j) {
        const char kind = Field[Route[j].Row][Route[j].Col];
        TRouteBreak broken = TRouteBreak::None;
        if (kind == RedFlower) {
            if (Route[j - 1].Turn == TurnMark)
                broken = TRouteBreak::RedTurnedIn;
            else if (Route[j - 2].Turn == StraightMark && Route[j].Turn == StraightMark)
                broken = TRouteBreak::RedNoTurnBeside;
        } else if (kind == BlueFlower) {
            if (Route[j - 1].Turn == StraightMark)
                broken = TRouteBreak::BlueStraight;
            else if (Route[j - 2].Turn == TurnMark || Route[j].Turn == TurnMark)
                broken = TRouteBreak::BlueTurnBeside;
        }
        if (broken != TRouteBreak::None) {
            SetBreak(broken, j);
            RouteLen = j;
            return 0;
        }
        score += CellPoints(kind);
    }

    if (score > 0)
        SetBreak(TRouteBreak::None, 0);  // a scoring route may still have lost cells after its closing house
    else if (Trace.Break == TRouteBreak::None)
        SetBreak(TRouteBreak::NoLoop, 1);
    return score;
}

namespace {

// The steps of an evaluation, whichever way its text arrives.
template <class Read>
int Evaluate(Read read)
{
    RouteLen = 0;
    ResetVisited();
    read();
    CheckRoute();
    return ScoreRoute();
}

}  // namespace

int EvaluateRoute(RouteLines lines)
{
    return Evaluate([lines] { ReadRoute(lines); });
}

int EvaluateRoute(const RouteLineSource& next)
{
    return Evaluate([&next] { ReadRoute(next); });
}

int EvaluateRoute(const RouteLineRunSource& next)
{
    return Evaluate([&next] { ReadRoute(next); });
}

int EvaluateRouteText(std::string_view text)
{
    return Evaluate([text] { ReadRouteText(text); });
}
