// SPDX-License-Identifier: MIT
// What the exact search and its bound share: the board as a list of cells in
// the order they are decided, the plugs on the frontier, and the flower rules
// put as checks on one cell at a time.
//
// The cells are taken one at a time, row by row. Between the cells already
// decided and those still open runs a frontier of Cols + 1 positions. Before
// the cell in column c (from 0) of a row, position c is its left side,
// position c + 1 its top side, the positions below c are the bottom sides of
// the decided cells of this row, and those above c + 1 the bottom sides of the
// row above. A loop edge across the frontier is a plug.
//
// The flower rules reach two cells away, but they become local once they are
// put in terms of loop edges and the board, which is known in advance:
//  - a blue flower turns, and any cell with a loop edge to a blue flower goes
//    straight: each cell checks that for itself from its own edges;
//  - a red flower goes straight, and of its two loop neighbours at least one
//    turns. In the order the cells are decided, the neighbour behind it is
//    known, the one after it not yet. So each plug carries one flag. Into a red flower it says "the cell
//    that sent this went straight"; into any other cell it says "you must
//    turn", set by a red flower whose cell behind went straight. A red flower
//    followed by another red flower has nobody to pass the duty to: if its
//    own cell behind went straight, there is no way on.
// The flag is clear whenever it means nothing, so no two keys say the same.
// A set flag only ever takes ways away, never opens one.
//
// A cell of a loop "turns" when its two loop edges meet at a right angle. The
// house has no rule, and since its four neighbours are empty it is never a
// flower's neighbour either, so its shape never matters. The one loop with
// fewer than four cells, out from the house and straight back, is left to the
// caller.
#pragma once

#include "evaluation/evaluation.h"
#include "solve/solve_board.h"

#include <array>
#include <cstdint>
#include <vector>

namespace frontier {

using TKey = std::uint64_t;

enum : unsigned { EdgeUp = 1, EdgeLeft = 2, EdgeRight = 4, EdgeDown = 8 };

inline bool IsStraight(unsigned edges) { return edges == (EdgeLeft | EdgeRight) || edges == (EdgeUp | EdgeDown); }

// A plug is 3 bits: the bracket in the low two, the flower flag above them.
// The exact search pairs the ends of each path as brackets, "(" the left end
// and ")" the right one; its bound only asks whether a plug is there.
inline constexpr int PlugBits = 3;
inline constexpr unsigned NoPlug = 0, Opens = 1, Closes = 2, BracketMask = 3, Flag = 4;

inline constexpr unsigned PlugMask = (1u << PlugBits) - 1;
// Two neighbouring positions' plugs at once, as the bound's tables look them up.
inline constexpr unsigned TwoPlugsMask = (1u << 2 * PlugBits) - 1;

constexpr unsigned PlugAt(TKey key, int pos) { return static_cast<unsigned>(key >> (PlugBits * pos)) & PlugMask; }

constexpr TKey PlugKey(unsigned plug, int pos) { return static_cast<TKey>(plug) << (PlugBits * pos); }

inline TKey WithBracket(TKey key, int pos, unsigned bracket)
{
    return (key & ~PlugKey(BracketMask, pos)) | PlugKey(bracket, pos);
}

// The position of the ")" that pairs with the "(" at `pos`.
inline int PartnerRight(TKey key, int pos)
{
    for (int depth = 1;;) {
        const unsigned bracket = PlugAt(key, ++pos) & BracketMask;
        depth += bracket == Opens ? 1 : bracket == Closes ? -1 : 0;
        if (depth == 0)
            return pos;
    }
}

// The position of the "(" that pairs with the ")" at `pos`.
inline int PartnerLeft(TKey key, int pos)
{
    for (int depth = 1;;) {
        const unsigned bracket = PlugAt(key, --pos) & BracketMask;
        depth += bracket == Closes ? 1 : bracket == Opens ? -1 : 0;
        if (depth == 0)
            return pos;
    }
}

// For each plug, the position of the other end of its path.
inline std::array<int, MaxSolveSide + 1> Partners(TKey key)
{
    std::array<int, MaxSolveSide + 1> partner{};
    std::array<int, MaxSolveSide + 1> open{};
    int depth = 0;
    for (int pos = 0; pos <= MaxSolveSide; ++pos) {
        const unsigned bracket = PlugAt(key, pos) & BracketMask;
        if (bracket == Opens) {
            open[static_cast<std::size_t>(depth++)] = pos;
        } else if (bracket == Closes && depth > 0) {
            const int other = open[static_cast<std::size_t>(--depth)];
            partner[static_cast<std::size_t>(pos)] = other;
            partner[static_cast<std::size_t>(other)] = pos;
        }
    }
    return partner;
}

// The flag bit of every position.
inline constexpr TKey AllFlags = [] {
    TKey flags = 0;
    for (int pos = 0; pos <= MaxSolveSide; ++pos)
        flags |= PlugKey(Flag, pos);
    return flags;
}();

// The low bracket bit of every position.
inline constexpr TKey LowBracketBits = [] {
    TKey bits = 0;
    for (int pos = 0; pos <= MaxSolveSide; ++pos)
        bits |= PlugKey(1, pos);
    return bits;
}();

// The plugs and the set flags of a frontier, a bit per position: all the
// bound knows of it.
struct TPlugs {
    std::uint32_t Present;
    std::uint32_t Flags;
};

inline TPlugs PlugsOf(TKey key)
{
    TPlugs plugs{0, 0};
    for (int pos = 0; pos <= MaxSolveSide; ++pos) {
        const unsigned plug = PlugAt(key, pos);
        if ((plug & BracketMask) != NoPlug)
            plugs.Present |= 1u << pos;
        if ((plug & Flag) != 0)
            plugs.Flags |= 1u << pos;
    }
    return plugs;
}

struct TCell {
    int Weight = 0;
    bool Red = false, Blue = false, House = false;
    bool CanRight = false, CanDown = false;
    bool RightRed = false, DownRed = false;
    unsigned BlueEdges = 0;  // edges that would lead into a blue flower
};

// The board as the search sees it: cells in the order they are decided.
struct TModel {
    // Cell t is the board's cell board.Index(row, col): the order in which the search decides them.
    explicit TModel(const TSolveBoard& board) : Rows(board.Rows), Cols(board.Cols)
    {
        const auto kind = [&](int row, int col) {
            return row < 1 || row > Rows || col < 1 || col > Cols ? EmptyCell : board.At(row, col);
        };
        for (int row = 1; row <= Rows; ++row)
            for (int col = 1; col <= Cols; ++col) {
                TCell cell;
                const char here = board.At(row, col);
                cell.Weight = CellPoints(here);
                cell.Red = here == RedFlower;
                cell.Blue = here == BlueFlower;
                cell.House = here == House;
                cell.CanRight = col < Cols;
                cell.CanDown = row < Rows;
                cell.RightRed = kind(row, col + 1) == RedFlower;
                cell.DownRed = kind(row + 1, col) == RedFlower;
                cell.BlueEdges = (kind(row - 1, col) == BlueFlower ? EdgeUp : 0u) |
                                 (kind(row, col - 1) == BlueFlower ? EdgeLeft : 0u) |
                                 (kind(row, col + 1) == BlueFlower ? EdgeRight : 0u) |
                                 (kind(row + 1, col) == BlueFlower ? EdgeDown : 0u);
                Cells.push_back(cell);
            }
        HouseIndex = static_cast<int>(board.Index(board.HouseRow(), board.HouseCol()));
    }

    int Count() const { return Rows * Cols; }
    int Points() const
    {
        int points = 0;
        for (const TCell& cell : Cells)
            points += cell.Weight;
        return points;
    }
    const TCell& operator[](int t) const { return Cells[static_cast<std::size_t>(t)]; }
    // The cell in this row and column counted from 0, or nullptr off the board.
    const TCell* Find(int row, int col) const
    {
        return row >= 0 && row < Rows && col >= 0 && col < Cols ? &Cells[static_cast<std::size_t>(row * Cols + col)]
                                                                : nullptr;
    }

    int Rows, Cols;
    std::vector<TCell> Cells;
    int HouseIndex;
};

// Whether the cell may take these edges; `flagged` is any flag on the plugs coming in.
inline bool ShapeAllowed(const TCell& cell, unsigned edges, bool flagged)
{
    const bool straight = IsStraight(edges);
    if (cell.Red)
        return straight;
    if (cell.Blue && straight)
        return false;
    if (flagged && straight)
        return false;
    return straight || (edges & cell.BlueEdges) == 0;
}

// The flag on the plug a cell sends right or down, or -1 when no shape of the
// next cell could keep the red rule.
inline int FlagOut(const TCell& cell, unsigned edges, bool flagIn, bool nextRed)
{
    if (!IsStraight(edges))
        return 0;
    if (cell.Red && flagIn)
        return nextRed ? -1 : 1;
    return nextRed ? 1 : 0;
}

// The one transition of a cell, which the search and its bound both follow
// so that they agree on every shape: calls visit(edges, flagOut) for each
// shape the cell may take given the plugs coming in on its left and top
// (`in`, any of EdgeLeft | EdgeUp) and whether any of them carries a flag.
// flagOut is the flag on the one plug the cell sends on when it passes a path
// through; it is false for a cell left off the loop (edges 0), for the corner
// that opens a path (both plugs new, neither flagged) and for the corner that
// joins two paths. Whether a join closes the loop or links two paths is the
// caller's to say: only the search knows which plug pairs with which.
template <class Visit>
inline void ForEachShape(const TCell& cell, unsigned in, bool flagIn, Visit&& visit)
{
    if (in == 0) {
        if (!cell.House)
            visit(0u, false);
        if (cell.CanRight && cell.CanDown && ShapeAllowed(cell, EdgeRight | EdgeDown, false))
            visit(EdgeRight | EdgeDown, false);
    } else if (in == (EdgeLeft | EdgeUp)) {
        if (ShapeAllowed(cell, in, flagIn))
            visit(in, false);
    } else {
        for (const unsigned exit : {EdgeDown, EdgeRight}) {
            if (!(exit == EdgeDown ? cell.CanDown : cell.CanRight) || !ShapeAllowed(cell, in | exit, flagIn))
                continue;
            const int flagOut = FlagOut(cell, in | exit, flagIn, exit == EdgeRight ? cell.RightRed : cell.DownRed);
            if (flagOut >= 0)
                visit(in | exit, flagOut != 0);
        }
    }
}

}  // namespace frontier
