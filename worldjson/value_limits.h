// What the reader accepts from a document. Values outside these ranges make
// Box2D abort, poison the simulation with NaN or overflow its arithmetic, so
// an object holding one is skipped.
//
// Values that stepping changes (positions, angles, velocities, the current
// lengths of a pulley) have limits that stepping cannot carry a body past,
// so whatever Box2D makes of a readable world reads back:
// - Box2D moves a body at most b2_maxTranslation (2 m) plus a position
//   correction of 0.2 m per step, and turns it at most b2_maxRotation (pi/2)
//   plus 8 degrees. Beyond 2^45 m a float's spacing (4.2e6 m) is more than
//   twice the farthest a body's origin lies from its centre of mass plus
//   that step, so the origin no longer changes at all; below that it stays
//   far inside kMaxPosition. Beyond 2^25 rad an angle no longer changes.
// - Velocities are clamped by Box2D itself to at most 2 m (pi/2) per step
//   when a body moves, but restitution above 1, gears and the short
//   sub-steps of continuous collision can leave any finite velocity after a
//   step, so any finite velocity is read.
// Values that stepping does not change keep the ranges of a world one can
// simulate sensibly (metres, kilograms, seconds).
#pragma once

#include <cfloat>
#include <cstdint>

namespace worldjson {

// Vertices, radii, centres, local anchors and axes, joint lengths, gravity
// (metres, in a body's frame or a world one simulates near its origin).
constexpr float kMaxCoordinate = 1.0e6f;
// Body positions and points in the world's frame (mouse targets and
// anchors, pulley ground anchors). Box2D squares differences of these, so
// (2 kMaxPosition)^2 must stay finite.
constexpr float kMaxPosition = 1.0e15f;
// The current lengths of a pulley: between two world points.
constexpr float kMaxWorldDistance = 4.0f * kMaxPosition;
// Body angles (radians).
constexpr float kMaxAngle = 1.0e15f;
// Linear and angular velocities: finite.
constexpr float kMaxSpeed = FLT_MAX;
// Motor speeds, gravity scale, damping, friction, restitution, spring
// frequencies and damping ratios, joint ratios, joint angles.
constexpr float kMaxRate = 1.0e6f;
// Masses, densities, forces and torques. Inertias only need to be finite:
// Box2D uses their inverses.
constexpr float kMaxQuantity = 1.0e18f;

// Broad-phase proxies (one per fixture child) whose boxes overlap are
// paired in one buffer of b2Pair (8 bytes) sized by an int32 byte count,
// which overflows past 262 343 953 pairs (a crash); and every touching pair
// may become a contact in one island, whose solver needs about 160 bytes a
// contact in one int32-sized allocation (about 13 million). A world whose
// proxies overlap in more pairs than this is refused.
constexpr int64_t kMaxProxyPairs = int64_t(1) << 23;

} // namespace worldjson
