// What the reader accepts from a document. Values outside these ranges make
// Box2D abort, poison the simulation with NaN or overflow its arithmetic, so
// an object holding one is skipped. The ranges are far beyond anything a
// Box2D world can simulate sensibly (metres, kilograms, seconds).
#pragma once

namespace worldjson {

// Positions, vertices, anchors, axes, lengths, radii, gravity (metres).
constexpr float kMaxCoordinate = 1.0e6f;
// Angles, velocities, motor speeds, gravity scale, damping, friction,
// restitution, spring frequencies and damping ratios, joint ratios.
constexpr float kMaxRate = 1.0e6f;
// Masses, rotational inertias, densities, forces and torques.
constexpr float kMaxQuantity = 1.0e18f;

} // namespace worldjson
