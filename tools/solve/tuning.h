// SPDX-License-Identifier: MIT
// The solver's tuning constants, each with the reason for its value. They
// change how fast a loop is found and proven, never which score is proven.
#pragma once

#include <cstddef>
#include <cstdint>

// States per cell in the quick pass, when the caller does not say.
inline constexpr std::size_t DefaultBeamWidth = 1000;
inline constexpr std::size_t DefaultWideBeamWidth = 4000;

// States the exact search from the top keeps at most before the search
// from both ends takes over: random boards take up to a few ten thousand,
// the hard ones millions.
inline constexpr std::size_t DefaultOneWayStates = 200000;

// Entries (bytes) in all the future bound's tables; beyond it some flags are forgotten.
inline constexpr std::size_t DefaultBoundBudget = std::size_t{48} << 20;
// What the search may hold besides, so that a solve stays well within 256 MiB.
inline constexpr std::size_t DefaultMemoryBudget = std::size_t{176} << 20;

namespace tuning {

// What an inexact pass ranks states by: points and bound, less a little for
// every open path end. The bound cannot tell whether the paths on a frontier
// can still be joined into one loop, so a frontier with many open paths looks
// as promising as one with few, and fills the pass, but seldom closes: on a
// lattice of red flowers a pass ranked by the bound alone finds no loop at
// all, and with two points off per plug it finds the best one.
inline constexpr int PlugPenalty = 2;

// States whose moves are worked out before they go into the table, and how
// many moves ahead the table's buckets are fetched.
inline constexpr std::uint32_t ExpandBatch = 256;
inline constexpr std::size_t PrefetchAhead = 8;

// How many times wider the first passes run again when they find no loop at all.
inline constexpr std::size_t RetryWidth = 4;

// How close to the bound the quick loop must come for the search to stop
// making it better before the exact passes.
inline constexpr int BeamGoodEnough = 2;

// The first round under a time limit: its bound table's bytes, its share of
// the time and at most this many seconds (its exact passes, with the weak
// bound, would take far longer than the full round's).
inline constexpr std::size_t QuickBoundBudget = std::size_t{1} << 20;
inline constexpr double QuickShare = 0.5;
inline constexpr double QuickSeconds = 0.1;
// A limit this short is the first round's alone: the full round's bound
// table could not be ready in what would be left, let alone used.
inline constexpr double QuickOnly = 0.25;

// The first loop from the inner board: from this side on, at most this many
// seconds for it, and at most this share of the time there is.
inline constexpr int MinSeededSide = 7;
inline constexpr double SeedSeconds = 0.2;
inline constexpr double SeedShare = 0.25;
// What the solve of the inner board may hold, on top of the bound and the
// quick pass of the whole board.
inline constexpr std::size_t SeedMemoryBudget = std::size_t{24} << 20;
inline constexpr std::size_t SeedBoundBudget = std::size_t{8} << 20;

// Rows (or columns) in the bands the loop is made better in: narrow bands
// first, each quick and soon done, then wider ones, which see further. The
// wider ones only pay when the search may be stopped: otherwise the exact
// passes find the better loop for less than the wide bands cost (on the
// red lattice, 0.64 s in all instead of 0.78 s).
inline constexpr int BandSides[] = {2, 3};
inline constexpr int UnlimitedBandSides = 1;  // of the sides above, without a time limit

// How close to the bound the loop known must be for a first exact pass to
// look for loops at the bound alone. That look pays only when the loop
// known is close to it: of 220 random boards the first passes found the
// best loop on 217, and the look found it on two, both 2 points below the
// bound; far below it, as on the red lattice, it costs a bound table for
// nothing.
inline constexpr int LookBelowBound = 4;

// The search from both ends takes turns, the half with fewer states going
// on, until both halves are past RaceStates; then the half further on goes
// on alone as long as it keeps to RaceShare times the other's states. On a
// board whose halves cost the same, as on the red lattice, taking turns to
// the end would search much of the second half with the weaker bound (a
// tenth to a fifth more states). Boards whose search is cheap never get
// there, and a half that turns out dear hands over at that share.
inline constexpr std::size_t RaceStates = 300000;
inline constexpr std::size_t RaceShare = 4;

}  // namespace tuning
