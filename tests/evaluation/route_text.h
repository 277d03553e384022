// SPDX-License-Identifier: MIT
// Small helpers shared by the evaluation tests.
#pragma once

#include "evaluation/evaluation.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Entries 1 to RouteLen as "g7 f7 f8", so a failing case prints the route.
inline std::string KeptCells()
{
    std::string text;
    for (int k = 1; k <= RouteLen; ++k) {
        if (k > 1)
            text += ' ';
        text += CellName(Route[k].Row, Route[k].Col);
    }
    return text;
}

inline std::string LastKeptCell() { return RouteLen > 0 ? CellName(Route[RouteLen].Row, Route[RouteLen].Col) : ""; }

// The lines of a text as the box hands them over, split at every "\n".
inline std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    if (text.empty())
        return lines;
    for (;;) {
        const auto end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return lines;
        text.remove_prefix(end + 1);
    }
}

// Names instead of raw bytes in failure messages.
inline void PrintTo(TReadStop stop, std::ostream* out)
{
    switch (stop) {
    case TReadStop::EndOfText: *out << "EndOfText"; return;
    case TReadStop::RowExpected: *out << "RowExpected"; return;
    case TReadStop::ColumnExpected: *out << "ColumnExpected"; return;
    case TReadStop::OffBoard: *out << "OffBoard"; return;
    case TReadStop::CellTaken: *out << "CellTaken"; return;
    }
    *out << "TReadStop(" << static_cast<int>(stop) << ")";
}

inline void PrintTo(TRouteBreak why, std::ostream* out)
{
    switch (why) {
    case TRouteBreak::None: *out << "None"; return;
    case TRouteBreak::NothingRead: *out << "NothingRead"; return;
    case TRouteBreak::NotNeighbour: *out << "NotNeighbour"; return;
    case TRouteBreak::NotFromHouse: *out << "NotFromHouse"; return;
    case TRouteBreak::NotToHouse: *out << "NotToHouse"; return;
    case TRouteBreak::RedTurnedIn: *out << "RedTurnedIn"; return;
    case TRouteBreak::RedNoTurnBeside: *out << "RedNoTurnBeside"; return;
    case TRouteBreak::BlueStraight: *out << "BlueStraight"; return;
    case TRouteBreak::BlueTurnBeside: *out << "BlueTurnBeside"; return;
    case TRouteBreak::NoLoop: *out << "NoLoop"; return;
    }
    *out << "TRouteBreak(" << static_cast<int>(why) << ")";
}
