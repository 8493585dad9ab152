// Two-sided chains and ghost-vertex edges on Box2D 2.4.1.
//
// In Box2D 2.3 chains and edges with ghost vertices collide on both sides; in
// 2.4.1 they are one-sided (solid to the right of the walking direction).
// CreateTwoSidedFixture keeps the 2.3 behaviour by giving such a fixture a
// hidden twin: a second fixture on the same body with the same material,
// filter and geometry walked the other way. Each side is then solid for one
// of the pair, and both keep the ghost vertices, so collision stays smooth.
// A one-sided shape only collides with what lies on its solid side, so a body
// touches one fixture of the pair at a time.
//
// The twin is marked through its user data, so anything that walks a body's
// fixture list can recognise and skip it (IsTwin). The mark also records the
// 2.3 ghost flags of the original, which 2.4.1 does not store. The twin is
// created right after its original, so it sits just before it in the body's
// fixture list. Destroy the pair with DestroyTwoSidedFixture.
//
// Depends on Box2D and the bridge only.
#pragma once

#include "physics/compat.h"

namespace compat {

// The 2.3 ghost flags of a chain (prev/next vertex) or an edge (vertex0/3).
struct GhostFlags
{
    bool hasPrevious = false;
    bool hasNext = false;
};

// The geometry of a 2.3 edge: vertex0 and vertex3 count only with their flags.
struct Edge23
{
    b2Vec2 vertex0{0.0f, 0.0f};
    b2Vec2 vertex1{0.0f, 0.0f};
    b2Vec2 vertex2{0.0f, 0.0f};
    b2Vec2 vertex3{0.0f, 0.0f};
    GhostFlags ghosts;
};

// Creates an edge fixture that collides as a 2.3 edge: without ghost vertices
// a single two-sided edge, with them a one-sided edge (a missing ghost is
// extrapolated in a straight line) plus its hidden twin. The definition's
// shape is ignored. Returns the original fixture.
b2Fixture* CreateEdgeFixture(b2Body* body, const b2FixtureDef& def, const Edge23& edge);

// Creates an open chain that collides on both sides: the chain plus its
// hidden twin. A ghost whose flag is not set is extrapolated. The vertices
// must pass IsValidChain(vertices, count, false). Returns the original.
b2Fixture* CreateChainFixture(b2Body* body, const b2FixtureDef& def, const b2Vec2* vertices, int32 count,
                              GhostFlags ghosts, const b2Vec2& prevVertex, const b2Vec2& nextVertex);

// Creates a closed loop that is solid inside and outside: the loop plus its
// reversed twin. The vertices must pass IsValidChain(vertices, count, true).
// The original records both ghost flags, as a 2.3 loop has both ghosts.
b2Fixture* CreateLoopFixture(b2Body* body, const b2FixtureDef& def, const b2Vec2* vertices, int32 count);

// True for the hidden twin of a two-sided fixture.
bool IsTwin(const b2Fixture* fixture);

// True when twin is the hidden twin of original. Cheap: a twin is the
// fixture just before its original in the body's list, so code that walks
// the list can test the fixture it saw last.
bool IsTwinOf(const b2Fixture* twin, const b2Fixture* original);

// The ghost flags recorded in a twin's mark.
GhostFlags TwinGhostFlags(const b2Fixture* twin);

// The twin of a fixture made by the functions above, or null.
b2Fixture* GetTwin(const b2Fixture* fixture);

// The 2.3 ghost flags recorded for a fixture made by the functions above;
// false (and flags untouched) for any other fixture.
bool GetGhostFlags(const b2Fixture* fixture, GhostFlags* flags);

// The fixtures of a body, twins excluded.
int32 CountFixturesWithoutTwins(const b2Body* body);

// Destroys a fixture and, when it has one, its twin.
void DestroyTwoSidedFixture(b2Fixture* fixture);

} // namespace compat
