// Limits of Box2D that a world can run into while it is stepped, for code
// that steps worlds read from documents (the reader checks the same before
// it hands a world out).
#pragma once

#include "physics/compat.h"

#include <cstdint>

namespace worldjson {

// The number of pairs of broad-phase proxies (one per fixture child) whose
// boxes overlap: what Box2D's next pairing pass would examine if every
// proxy had moved. Counting stops once it passes `stopAbove`, so the result
// is at most stopAbove + 1 and the cost stays bounded for crowded worlds.
// Compare with kMaxProxyPairs (value_limits.h) before stepping a world
// whose fixtures may have gathered: Box2D crashes pairing too many.
int64_t CountProxyPairs(const b2World& world, int64_t stopAbove);

// False when a cheap bound shows that the world's proxies overlap in at most
// `bound` pairs, so that CountProxyPairs need not run; true when they may
// overlap in more (then count them). The bound: an overlapping pair of
// boxes shares a cell of a grid laid over the boxes (cells the size of the
// median box), so the pairs are at most the sum over cells of k(k-1)/2 for
// the k boxes touching a cell, plus n - 1 for each box too large for the
// grid. Costs a sort of the cells, where counting queries the tree once
// per proxy.
bool MayPairMoreThan(const b2World& world, int64_t bound);

// True when everything a document of the world would hold that stepping
// changes is finite: body positions, angles and velocities, joint anchors
// in the world, mouse targets and pulley lengths. A world that is not can
// no longer be written as a readable document (Box2D's arithmetic has
// overflowed, or is about to).
bool IsFinite(const b2World& world);

} // namespace worldjson
