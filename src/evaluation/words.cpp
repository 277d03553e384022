// SPDX-License-Identifier: MIT
// The words that explain the reader's stops and the rules' breaks. Their codes
// are an interface: lorvane-score writes them, and programs match on them.
#include "evaluation/evaluation.h"

#include <string>

std::string CellName(int row, int col)
{
    // The reader refuses such cells before storing them, but a caller may fill Route itself, and
    // 'a' + row - 1 would then give a character that is no row letter.
    if (row < 1 || row > BoardSize || col < 1) {
        std::string numbers(1, '(');
        numbers += std::to_string(row);
        numbers += ',';
        numbers += std::to_string(col);
        numbers += ')';
        return numbers;
    }
    std::string name(1, static_cast<char>('a' + row - 1));
    name += std::to_string(col);
    return name;
}

// A view of Route, not a copy: the next evaluation overwrites what it shows. Take it after the
// evaluation has finished, because CheckRoute and ScoreRoute may shorten RouteLen to the entry
// where they cut. Route[0] is left out, so entry 1 is element 0.
RouteSteps KeptSteps() { return {&Route[1], static_cast<std::size_t>(RouteLen)}; }

std::string_view BreakCode(TRouteBreak why)
{
    switch (why) {
    case TRouteBreak::None: return "none";
    case TRouteBreak::NothingRead: return "nothing-read";
    case TRouteBreak::NotNeighbour: return "not-neighbour";
    case TRouteBreak::NotFromHouse: return "not-from-house";
    case TRouteBreak::NotToHouse: return "not-to-house";
    case TRouteBreak::RedTurnedIn: return "red-turned-in";
    case TRouteBreak::RedNoTurnBeside: return "red-no-turn-beside";
    case TRouteBreak::BlueStraight: return "blue-straight";
    case TRouteBreak::BlueTurnBeside: return "blue-turn-beside";
    case TRouteBreak::NoLoop: return "no-loop";
    }
    // Reached only by a value outside the enumeration, as every named one has returned above.
    return "unknown";
}

std::string BreakSentence(const TEvaluationTrace& trace, RouteSteps steps)
{
    if (trace.Break == TRouteBreak::None)
        return {};
    // This must come before the range test, because its BreakEntry is 0 and would otherwise give
    // the vague sentence about a cut at entry 0.
    if (trace.Break == TRouteBreak::NothingRead)
        return "no cell was read from the text";
    // Steps from another evaluation may be shorter than the trace expects; the entry number is
    // then all that can be told without reading past the span.
    if (trace.BreakEntry < 1 || trace.BreakEntry > static_cast<int>(steps.size()))
        return "the route was cut at entry " + std::to_string(trace.BreakEntry);
    // Entries count from 1 and the span from 0, so entry 3 is steps[2].
    const TRouteStep& step = steps[static_cast<std::size_t>(trace.BreakEntry - 1)];
    const std::string cell = CellName(step.Row, step.Col);
    const std::string entry = "entry " + std::to_string(trace.BreakEntry);
    switch (trace.Break) {
    case TRouteBreak::NotNeighbour:
        // The cell stepped to comes from the trace, since CheckRoute shortens the route to the
        // entry before it and steps no longer holds it.
        return "the step from " + cell + " (" + entry + ") to " + CellName(trace.NextRow, trace.NextCol) +
               " is not to a neighbouring cell";
    case TRouteBreak::NotFromHouse: return "the route starts in " + cell + " (" + entry + "), not in the house g7";
    case TRouteBreak::NotToHouse: return "the route ends in " + cell + " (" + entry + "), not in the house g7";
    case TRouteBreak::RedTurnedIn:
        return "the route turns in the red flower " + cell + " (" + entry + "), where it must go straight";
    case TRouteBreak::RedNoTurnBeside:
        return "the route goes straight through the red flower " + cell + " (" + entry +
               ") and turns in neither cell beside it";
    case TRouteBreak::BlueStraight:
        return "the route goes straight through the blue flower " + cell + " (" + entry + "), where it must turn";
    case TRouteBreak::BlueTurnBeside:
        return "the route turns in the blue flower " + cell + " (" + entry +
               ") and also in a cell beside it, where it must go straight";
    case TRouteBreak::NoLoop: return "the route is the house alone and never leaves it";
    default: return {};
    }
}

std::string_view StopCode(TReadStop why)
{
    switch (why) {
    case TReadStop::EndOfText: return "end-of-text";
    case TReadStop::RowExpected: return "row-expected";
    case TReadStop::ColumnExpected: return "column-expected";
    case TReadStop::OffBoard: return "off-board";
    case TReadStop::CellTaken: return "cell-taken";
    }
    return "unknown";
}

// For the other stops the reader leaves StopRow and StopCol at 0, which CellName would print as
// "(0,0)".
bool StopHasCell(TReadStop why) { return why == TReadStop::OffBoard || why == TReadStop::CellTaken; }

// Only CellTaken looks at steps; the other sentences come from the trace alone.
std::string StopSentence(const TEvaluationTrace& trace, RouteSteps steps)
{
    switch (trace.Stop) {
    case TReadStop::EndOfText: return {};
    case TReadStop::RowExpected: return "a digit stands where a row letter must be";
    case TReadStop::ColumnExpected: return "a row letter has no column 1 to 9 after it on its line";
    case TReadStop::OffBoard: return CellName(trace.StopRow, trace.StopCol) + " names no cell of the board";
    case TReadStop::CellTaken: {
        const std::string cell = CellName(trace.StopRow, trace.StopCol);
        // Whatever was cut later, the entry read first is still entry 1.
        const bool first = !steps.empty() && steps.front().Row == trace.StopRow && steps.front().Col == trace.StopCol;
        // The reader leaves the first cell unmarked until its second mention closes the loop, so a
        // refusal there is the third mention. In "g7 f7 g7 g7" the last g7 is named a third time,
        // while in "g7 f7 f7" the last f7 is named a second time.
        return first ? cell + ", the first cell, is named a third time" : cell + " is named a second time";
    }
    }
    return {};
}
