// World-level parts of the bridge: stepping, debug drawing and gear pairs as
// Box2D 2.3 did them, on the installed 2.4.1.
//
// The bridge keeps a small record per world (the draw object, the springs it
// tunes, the body pairs gears keep apart). Worlds that use these functions
// are deleted with DestroyWorld, which drops the record too. A world deleted
// otherwise leaves its record behind; everything in it is checked against
// the live world before use, so a later world at the same address cannot be
// misled by it, except for the draw object: a world drawn with
// DrawDebugData registers its draw object with SetDebugDraw.
//
// Depends on Box2D only.
#pragma once

#include <box2d/box2d.h>

namespace compat {

// b2World::SetDebugDraw, also kept for DrawDebugData (2.4.1's world has no
// getter for it).
void SetDebugDraw(b2World* world, b2Draw* draw);

// The world drawn as 2.3's b2World::DrawDebugData drew it, through the draw
// object registered with SetDebugDraw and with that object's flags. Shapes,
// their colours by body state, the broad phase's bounding boxes and the
// centres of mass are drawn as 2.4.1 draws them (2.3 drew them the same),
// except that an edge is its segment alone (2.4.1 adds a point at each end
// of a two-sided edge) and the hidden twins of two-sided fixtures
// (physics/two_sided.h) are not drawn. Joints are drawn as 2.3 drew them, in
// (0.5, 0.8, 0.8): a distance joint as the segment between its anchors (a
// rope, compat::IsRope, is drawn as 2.3 drew its rope joint, below); a
// pulley as ground anchor A to anchor A, ground anchor B to anchor B and
// ground anchor A to ground anchor B; a mouse joint not at all; every other
// joint as body A's origin to anchor A, anchor A to anchor B and body B's
// origin to anchor B.
void DrawDebugData(b2World* world);

// b2World::Step, after giving every soft distance joint (minimum below
// maximum, with stiffness) and every wheel joint with a spring the stiffness
// and damping 2.3 computed at the start of each step: k = m w^2 and
// c = 2 m zeta w (w = 2 pi f) for the effective mass m of the joint's
// constraint at the current pose, rotation included. The frequency f and
// ratio zeta a spring keeps are those it was made with (compat::SetSpring,
// compat::SetSpringFrequency, or any stiffness set directly, read with the
// bodies' masses at that moment); the readers in compat.h report them.
// Stepping a world through b2World::Step leaves its springs as they are.
void StepWorld(b2World* world, float timeStep, int32 velocityIterations, int32 positionIterations);

// Creates a gear joint. 2.3 and 2.4.1 both make a gear's bodies the bodies B
// of its two coupled joints, and unless collideConnected the gear keeps that
// pair from colliding. 2.4.1 refuses a coupled joint whose body B is static,
// so such a joint is built with its bodies swapped, which hands the gear
// another pair. Name the 2.3 pair as the definition's bodyA and bodyB: where
// it differs from the one 2.4.1 takes, a contact filter keeps it apart too,
// composed with whatever contact filter the world has (also one set later),
// and DrawDebugData draws the gear from those bodies. The pair is released
// with the gear.
b2Joint* CreateGearJoint(b2World* world, const b2GearJointDef& def);

// Deletes the world, and what the bridge kept for it.
void DestroyWorld(b2World* world);

} // namespace compat
