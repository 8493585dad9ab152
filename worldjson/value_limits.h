// What the reader accepts from a document. Values outside these ranges make
// Box2D abort, poison the simulation with NaN or overflow its arithmetic, so
// an object holding one is skipped.
//
// Values that stepping changes (positions, angles, velocities, and the world
// anchors and pulley lengths that follow the bodies) only need to be
// finite. Box2D bounds none of them: its joints correct positions and angles
// by whatever their error is (a gear multiplies it by its ratio),
// restitution above 1, gears and the short sub-steps of continuous collision
// add speed. Whatever finite value a step leaves must read back, so any
// finite value is read. Values that stepping does not change keep the
// ranges of a world one can simulate sensibly (metres, kilograms, seconds).
#pragma once

#include <cfloat>
#include <cstdint>

namespace worldjson {

// Vertices, radii, centres, local anchors and axes, joint lengths, gravity
// (metres, in a body's frame or a world one simulates near its origin).
constexpr float kMaxCoordinate = 1.0e6f;
// Body positions, angles and velocities; points in the world's frame
// (mouse targets and anchors, pulley ground anchors) and pulley lengths.
constexpr float kMaxState = FLT_MAX;
// Motor speeds, gravity scale, damping, friction, restitution, spring
// frequencies and damping ratios, joint ratios, joint angles.
constexpr float kMaxRate = 1.0e6f;
// Masses, densities, forces and torques. Inertias only need to be finite
// (Box2D uses their inverses) and invertible.
constexpr float kMaxQuantity = 1.0e18f;

// Broad-phase proxies (one per fixture child) whose boxes overlap are
// paired in one buffer of b2Pair (8 bytes) sized by an int32 byte count,
// which overflows past 262 343 953 pairs (a crash); and every touching pair
// may become a contact in one island, whose solver needs about 160 bytes a
// contact in one int32-sized allocation (about 13 million). A world whose
// proxies overlap in more pairs than this is refused.
constexpr int64_t kMaxProxyPairs = int64_t(1) << 23;

} // namespace worldjson
