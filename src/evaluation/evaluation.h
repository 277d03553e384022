// SPDX-License-Identifier: MIT
// The route evaluation: the board, the route reader, the rules and the score.
//
// Plain C++ with no user interface and no I/O. The state is program-wide, one
// instance each, and every table is indexed from 1 as the cell names are:
// Field[7][7] is g7. Each evaluation overwrites Visited, Route and RouteLen;
// Field is filled once at start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

inline constexpr int BoardSize = 13;
// Each of the 169 cells once, and the first cell a second time to close the loop.
inline constexpr int MaxRouteLen = BoardSize * BoardSize + 1;

inline constexpr int HouseRow = 7;
inline constexpr int HouseCol = 7;

// Cell kinds in Field, and marks in Visited.
inline constexpr char EmptyCell = ' ';
inline constexpr char RedFlower = 'C';
inline constexpr char BlueFlower = 'P';
inline constexpr char House = 'H';
inline constexpr char FreeMark = ' ';
inline constexpr char TakenMark = '*';

// Marks in TRouteStep::Turn.
inline constexpr char TurnMark = 'S';
inline constexpr char StraightMark = ' ';

// Direction codes, clockwise from a step to the right.
inline constexpr std::int32_t DirRight = 0;
inline constexpr std::int32_t DirDown = 1;
inline constexpr std::int32_t DirLeft = 2;
inline constexpr std::int32_t DirUp = 3;

struct TRouteStep {
    std::int32_t Row;
    std::int32_t Col;
    std::int32_t Dir;
    char Turn;  // TurnMark when the route turns in the next entry's cell, StraightMark when it goes straight
};

// A cell as it is typed: "g7", "a13". A column past the board is written as
// it was read ("g20", which the reader refuses); a cell no text can name, with
// its row outside a to m or its column below 1, shows its numbers: "(0,5)".
std::string CellName(int row, int col);

extern char Field[BoardSize + 1][BoardSize + 1];
extern char Visited[BoardSize + 1][BoardSize + 1];
extern TRouteStep Route[MaxRouteLen + 1];
extern int RouteLen;

// Why reading stopped before the text ran out.
enum class TReadStop {
    EndOfText,       // every line was read
    RowExpected,     // a digit stood where a row letter must be
    ColumnExpected,  // a row letter was not followed by 1 to 9 on its line
    OffBoard,        // a column of 20 or more, which names no cell
    CellTaken,       // a cell named a second time (or the first cell a third time)
};

// Why a route scores 0, and where: the entry and cell where it was cut.
enum class TRouteBreak {
    None,             // the route scores, or is the house alone
    NothingRead,      // no cell was read
    NotNeighbour,     // the step from Entry to Entry + 1 is not to a neighbouring cell
    NotFromHouse,     // entry 1 is not the house
    NotToHouse,       // the last entry is not the house
    RedTurnedIn,      // the route turns in a red flower
    RedNoTurnBeside,  // the route goes straight in both cells beside a red flower
    BlueStraight,     // the route goes straight through a blue flower
    BlueTurnBeside,   // the route turns in a cell beside a blue flower
    NoLoop,           // a legal route that never leaves the house
};

// A line of the route text, from 1. A text of more than 2^31 lines is no
// route anyone typed, but a file can hold one, and its count must not wrap.
using TLineNumber = std::int64_t;

// The characters a line is read by: the row letters a to m in either case and
// the digits. The reader drops every other byte before it looks at a line.
constexpr bool IsRouteCharacter(char c)
{
    return (c >= 'a' && c <= 'm') || (c >= 'A' && c <= 'M') || (c >= '0' && c <= '9');
}

// However long a line is, reading ends within its first RouteCharactersRead
// route characters: every cell takes at most three of them, and the route
// holds at most MaxRouteLen cells before one more is refused. A source may
// therefore hand over a line with its other bytes dropped and cut after that
// many route characters, and the reading is the same as over the whole line.
inline constexpr std::size_t RouteCharactersRead = 3 * (MaxRouteLen + 1);

// How an evaluation went. Reading a route starts it afresh; the reader fills
// the stop, CheckRoute and ScoreRoute the break.
struct TEvaluationTrace {
    TReadStop Stop = TReadStop::EndOfText;
    TLineNumber StopLine = 0;      // line where reading stopped; 0 at EndOfText
    int StopRow = 0, StopCol = 0;  // the refused cell for CellTaken and OffBoard, see StopHasCell
    TRouteBreak Break = TRouteBreak::None;
    int BreakEntry = 0;            // entry (from 1) where the route was cut
    int NextRow = 0, NextCol = 0;  // for NotNeighbour: the cell the step went to
};

// How the last evaluation went; filled alongside Route and RouteLen.
extern TEvaluationTrace Trace;

// The kept entries, Route[1] to Route[RouteLen], as the words below take them.
using RouteSteps = std::span<const TRouteStep>;
RouteSteps KeptSteps();

// The words that explain a trace: a stable code for programs, and a plain
// sentence for people that names the cell and the entry. The code of
// TRouteBreak::None is "none" and that of TReadStop::EndOfText "end-of-text";
// neither has a sentence (""). The sentences read the kept entries of the
// same evaluation, so steps must be what it kept.
std::string_view BreakCode(TRouteBreak why);
std::string BreakSentence(const TEvaluationTrace& trace, RouteSteps steps);
std::string_view StopCode(TReadStop why);
bool StopHasCell(TReadStop why);
std::string StopSentence(const TEvaluationTrace& trace, RouteSteps steps);

void FillField();
void ResetVisited();
int CellPoints(char kind);

using RouteLines = std::span<const std::string_view>;

// Hands out the route's lines one at a time, first to last: true with the
// next line in `line`, false when there is none left. The reader asks for a
// line only when it is about to read it, so a source that fetches lines on
// demand costs what is read, not what the text holds.
using RouteLineSource = std::function<bool(std::string& line)>;
// The same, from a source that may pass over lines that hold no route
// character, which read as nothing but still count: true with the next line
// it hands out in `line`, and in `passed` how many lines (0 or more) it passed
// over since the line before. A text of many such lines then costs a call a
// line handed out, not one a line it holds; the reading, and the lines the
// trace names, are the same as over every line.
using RouteLineRunSource = std::function<bool(std::string& line, TLineNumber& passed)>;

// The steps of an evaluation, in this order: RouteLen = 0 and ResetVisited(),
// then one ReadRoute, then CheckRoute, then ScoreRoute. Reading starts a new
// Trace; ScoreRoute reads the cut CheckRoute leaves in Trace and Route, so
// CheckRoute must run before it, once. EvaluateRoute runs them all. A caller
// that fills Route itself, past the reader, starts the trace with Trace = {}.
void ReadRoute(RouteLines lines);
void ReadRoute(const RouteLineSource& next);
void ReadRoute(const RouteLineRunSource& next);
// ReadRoute over one text whose lines end in "\n".
void ReadRouteText(std::string_view text);
void CheckRoute();
int ScoreRoute();
int EvaluateRoute(RouteLines lines);
int EvaluateRoute(const RouteLineSource& next);
int EvaluateRoute(const RouteLineRunSource& next);

// The same evaluation over one text whose lines end in "\n" (a "\r" before
// it is a control character and vanishes like any other). No line wrapping.
int EvaluateRouteText(std::string_view text);
