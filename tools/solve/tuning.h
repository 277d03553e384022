// SPDX-License-Identifier: MIT
// The solver's tuning constants, each with the reason for its value. They
// change how fast a loop is found and proven, never which score is proven.
#pragma once

#include <cstddef>
#include <cstdint>

// States per cell in the quick pass, when the caller does not say.
inline constexpr std::size_t DefaultBeamWidth = 1000;

// States the exact search from the top keeps at most before the search
// from both ends takes over: most boards are proven by far fewer, the hard
// ones take many times more.
inline constexpr std::size_t DefaultOneWayStates = 200000;

// The one memory budget of a solve: every table it holds at once, the bound
// tables and the states, counts against it, so that the whole process stays
// within 128 MiB with room for what is not in the tables.
inline constexpr std::size_t DefaultMemoryBudget = std::size_t{104} << 20;
// Of that, one bound table. The first, which every pass uses, keeps every
// flag when that fits in DefaultWholeBoundBudget: on boards whose red flowers
// sit two cells apart along the rows the flags hold the bound far closer than
// a table that forgets those used last. Otherwise, and for the two more
// tables the search from both ends builds, a table is cut to
// DefaultBoundBudget: the boards that need far larger tables have red
// flowers nearly everywhere, and there the flags a small cut table keeps,
// those used soonest, prune about as many states as those of a much larger
// one, for much less filling; and the boards that reach the search from both
// ends need their memory for states.
inline constexpr std::size_t DefaultWholeBoundBudget = DefaultMemoryBudget / 4;
inline constexpr std::size_t DefaultBoundBudget = std::size_t{2} << 20;

namespace tuning {

// One bound table takes at most this share of a smaller memory budget, so
// that the first pass still has room for its states.
inline constexpr std::size_t TableShare = 4;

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

// How close to the bound the loop known must be for a first exact pass to
// look for loops at the bound alone. That look pays only when the loop
// known is close to it, where the first passes have mostly found the best
// loop already; far below it, as on a lattice of red flowers, it costs a
// pass for nothing.
inline constexpr int LookBelowBound = 4;

// The search from both ends takes turns, the half with fewer states going
// on, until both halves are past RaceStates; then the half further on goes
// on alone as long as it keeps to RaceShare times the other's states. On a
// board whose halves cost the same, as on a lattice of red flowers, taking
// turns to the end would search much of the second half with the weaker
// bound. Boards whose search is cheap never get there, and a half that turns
// out dear hands over at that share.
inline constexpr std::size_t RaceStates = 100000;
inline constexpr std::size_t RaceShare = 16;

}  // namespace tuning
