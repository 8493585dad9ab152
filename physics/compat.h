// Box2D 2.3 facilities on top of the installed Box2D 2.4.1.
//
// Everything above this module is written against the 2.3 vocabulary
// (frequency/damping-ratio springs, rope joints, pointer user data, active
// bodies, chains with optional ghost vertices). This header maps each of
// those onto what 2.4.1 offers. It depends on Box2D only.
#pragma once

#include <box2d/box2d.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_time_of_impact.h>

// Stepping, debug drawing and gear pairs as 2.3 did them.
#include "physics/world.h"

#include <cfloat>

// 2.4.1 dropped the float32 alias; the scene code uses it freely.
typedef float float32;

// The collision counters are still exported by the library but no longer
// declared in any header.
extern int32 b2_gjkCalls, b2_gjkIters, b2_gjkMaxIters;
extern int32 b2_toiCalls, b2_toiIters, b2_toiMaxIters;
extern int32 b2_toiRootIters, b2_toiMaxRootIters;
extern float b2_toiTime, b2_toiMaxTime;

// ---------------------------------------------------------------------------
// Rope joint. 2.4.1 has no rope joint: a distance joint with minimum 0,
// maximum L and no spring behaves like one (slack when closer, never farther).
// The definition is a distance joint definition with the rope's 2.3 defaults,
// so both compat::CreateRopeJoint(world, def) and world->CreateJoint(&def)
// build a rope (a b2JointDef of type e_ropeJoint would abort in 2.4.1).
struct b2RopeJointDef : public b2DistanceJointDef
{
    b2RopeJointDef()
    {
        localAnchorA.Set(-1.0f, 0.0f);
        localAnchorB.Set(1.0f, 0.0f);
        maxLength = 0.0f;
        minLength = 0.0f;
        length = 0.0f; // a rope has no rest length
        stiffness = 0.0f;
        damping = 0.0f;
    }

    // The equivalent distance joint definition: minimum 0, no spring, and the
    // rest length set to maxLength (where the joint draws its rest marker).
    b2DistanceJointDef ToDistance() const;
};

namespace compat {

// ---- user data as plain pointers -----------------------------------------
// 2.4.1 keeps user data as a uintptr_t inside a struct; 0 means "none".
inline void* GetUserData(const b2Body* body) { return reinterpret_cast<void*>(const_cast<b2Body*>(body)->GetUserData().pointer); }
inline void* GetUserData(const b2Fixture* fixture) { return reinterpret_cast<void*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer); }
inline void* GetUserData(const b2Joint* joint) { return reinterpret_cast<void*>(const_cast<b2Joint*>(joint)->GetUserData().pointer); }
inline void SetUserData(b2Body* body, const void* data) { body->GetUserData().pointer = reinterpret_cast<uintptr_t>(data); }
inline void SetUserData(b2Fixture* fixture, const void* data) { fixture->GetUserData().pointer = reinterpret_cast<uintptr_t>(data); }
inline void SetUserData(b2Joint* joint, const void* data) { joint->GetUserData().pointer = reinterpret_cast<uintptr_t>(data); }
inline void SetUserData(b2BodyDef& def, const void* data) { def.userData.pointer = reinterpret_cast<uintptr_t>(data); }
inline void SetUserData(b2FixtureDef& def, const void* data) { def.userData.pointer = reinterpret_cast<uintptr_t>(data); }
inline void SetUserData(b2JointDef& def, const void* data) { def.userData.pointer = reinterpret_cast<uintptr_t>(data); }

// ---- active bodies (2.4.1 calls them enabled) ------------------------------
inline bool IsActive(const b2Body* body) { return body->IsEnabled(); }
inline void SetActive(b2Body* body, bool active) { body->SetEnabled(active); }
inline void SetActive(b2BodyDef& def, bool active) { def.enabled = active; }
// A joint is active while both of its bodies are.
inline bool IsActive(const b2Joint* joint) { return joint->IsEnabled(); }

// ---- springs: frequency (Hz) and damping ratio -----------------------------
// 2.4.1 stores stiffness and damping; these helpers convert with the masses
// (or, for welds, the rotational inertias) of the definition's bodies, so
// call them after bodyA and bodyB are set and the bodies have their fixtures.

// Distance joint: frequency 0 is rigid at def.length; above 0 is a spring
// about def.length that is free to stretch and compress.
void SetSpring(b2DistanceJointDef& def, float frequencyHz, float dampingRatio);
// Mouse joint: the spring acts on body B alone, so it is tuned with body B's
// mass whatever body A is. Frequency 0 does not pull: it only holds the
// grabbed point's velocity at zero.
void SetSpring(b2MouseJointDef& def, float frequencyHz, float dampingRatio);
// Weld joint: frequency 0 is rigid; above 0 the relative angle is sprung,
// tuned with the bodies' rotational inertias about their centres of mass.
void SetSpring(b2WeldJointDef& def, float frequencyHz, float dampingRatio);
// Wheel joint suspension: frequency 0 is no spring (free travel).
void SetSpring(b2WheelJointDef& def, float frequencyHz, float dampingRatio);
// Changes a wheel joint's suspension at run time, waking both bodies so the
// new spring acts at once; compat::StepWorld then keeps the new frequency
// (a stiffness other than the one the last step set is a new spring).
void SetSpringFrequency(b2WheelJoint* joint, float frequencyHz, float dampingRatio);

// Effective mass used by the linear conversions (0 for two static bodies).
float LinearSpringMass(const b2Body* bodyA, const b2Body* bodyB);
// Inverse of b2LinearStiffness for the bodies' current masses. A stiffness
// of 0 (or no mass) gives frequency 0 and damping ratio 0.
void LinearSpringToHz(float stiffness, float damping, const b2Body* bodyA, const b2Body* bodyB,
                      float& frequencyHz, float& dampingRatio);

// Current frequency / damping ratio of joints made with SetSpring, for the
// bodies' current masses. A rigid distance joint (minimum == maximum) reads
// as frequency 0, whatever stiffness it carries. A distance or wheel spring
// that compat::StepWorld tunes to its pose reads as the frequency and ratio
// it keeps, whatever the pose and the masses since.
float GetFrequency(const b2DistanceJoint* joint);
float GetDampingRatio(const b2DistanceJoint* joint);
float GetFrequency(const b2MouseJoint* joint);
float GetDampingRatio(const b2MouseJoint* joint);
float GetSpringFrequencyHz(const b2WheelJoint* joint);
float GetSpringDampingRatio(const b2WheelJoint* joint);

// The same for any joint: distance, mouse, weld and wheel joints read their
// spring as above; every other joint reads 0 and 0.
void GetSpring(const b2Joint* joint, float& frequencyHz, float& dampingRatio);
// The stiffness and damping SetSpring gives a joint of this kind between
// these bodies for the given frequency and damping ratio (0 and 0 for
// joints without a spring); for a spring compat::StepWorld tunes, the ones
// the last step would have set for them. Lets a caller check that a
// remembered frequency still describes a joint's spring.
void SpringStiffness(const b2Joint* joint, float frequencyHz, float dampingRatio, float& stiffness, float& damping);

// ---- rope joints -----------------------------------------------------------
b2Joint* CreateRopeJoint(b2World* world, const b2RopeJointDef& def);
// True for a distance joint that behaves as a rope: no spring, and a minimum
// below its maximum.
bool IsRope(const b2Joint* joint);
// The maximum length of a distance joint (the rope's length when IsRope is
// true); 0 for any other joint.
float GetMaxLength(const b2Joint* rope);

// ---- gear joints -------------------------------------------------------------
// True when world->CreateJoint(&def) can build this gear and the world can
// step it: two distinct bodies, and two coupled joints that exist, are
// revolute or prismatic, each have a dynamic body B (2.4.1 aborts otherwise;
// 2.3 did not check body B) and only active bodies (the library crashes
// stepping a gear whose coupled joint has an inactive body, so do not
// deactivate such a body later either). Where a coupled joint's body B is
// static, create that joint with its bodies swapped and negate the gear
// ratio: the joint coordinate changes sign, so the coupling keeps its sense.
bool IsValidGear(const b2GearJointDef& def);

// ---- chains ----------------------------------------------------------------
// The straight-line ghost before v[0] and after v[count-1].
b2Vec2 ExtrapolatedPrevVertex(const b2Vec2* vertices, int32 count);
b2Vec2 ExtrapolatedNextVertex(const b2Vec2* vertices, int32 count);

// Makes an open chain. A missing ghost (null) is extrapolated in a straight
// line, which is how a 2.3 chain without that ghost collided at its end.
// The shape is cleared first, so it may be reused. In 2.4.1 chains are
// one-sided: solid on the side to the right of the walking direction.
// Check the vertices with IsValidChain first.
void CreateChain(b2ChainShape& shape, const b2Vec2* vertices, int32 count,
                 const b2Vec2* prevVertex = nullptr, const b2Vec2* nextVertex = nullptr);
// The same chain walked backwards, so its solid side faces the other way.
// Ghosts are given in the original walking direction.
void CreateChainReversed(b2ChainShape& shape, const b2Vec2* vertices, int32 count,
                         const b2Vec2* prevVertex = nullptr, const b2Vec2* nextVertex = nullptr);
// A closed loop; clockwise loops are solid inside, counter-clockwise outside.
void CreateLoop(b2ChainShape& shape, const b2Vec2* vertices, int32 count);
void CreateLoopReversed(b2ChainShape& shape, const b2Vec2* vertices, int32 count);
// True when the closed polygon through the vertices winds counter-clockwise
// (positive signed area).
bool IsCounterClockwise(const b2Vec2* vertices, int32 count);
// A loop solid on the chosen side whichever way its vertices wind: inside
// keeps a body within it, outside keeps bodies off it.
void CreateLoopSolidInside(b2ChainShape& shape, const b2Vec2* vertices, int32 count);
void CreateLoopSolidOutside(b2ChainShape& shape, const b2Vec2* vertices, int32 count);

// ---- edges -----------------------------------------------------------------
// An isolated edge: solid on both sides.
inline void SetEdge(b2EdgeShape& edge, const b2Vec2& v1, const b2Vec2& v2) { edge.SetTwoSided(v1, v2); }
// An edge with 2.3 ghost vertices (vertex0 before v1, vertex3 after v2; null
// when there is none, and then extrapolated in a straight line). 2.4.1 keeps
// ghosts only on one-sided edges: this one is solid on the right of v1->v2.
void SetGhostedEdge(b2EdgeShape& edge, const b2Vec2* vertex0, const b2Vec2& v1, const b2Vec2& v2,
                    const b2Vec2* vertex3);
// The same edge walked backwards: solid on the left of v1->v2, so an edge
// listed left to right is solid on top. Ghosts are given as for SetGhostedEdge.
void SetGhostedEdgeReversed(b2EdgeShape& edge, const b2Vec2* vertex0, const b2Vec2& v1, const b2Vec2& v2,
                            const b2Vec2* vertex3);

// ---- ray casts ---------------------------------------------------------------
// b2World::RayCast, except that a ray of zero length (which aborts in 2.4.1)
// hits nothing, as it did in 2.3. Returns whether the ray was cast.
bool RayCast(const b2World* world, b2RayCastCallback* callback, const b2Vec2& point1, const b2Vec2& point2);

// ---- validation shared by callers that take geometry from outside ---------
// True when b2PolygonShape::Set would accept these points (count 3..8, finite,
// at least three distinct points after welding, a hull with area).
bool IsValidPolygon(const b2Vec2* points, int32 count);
// True when CreateChain (loop = false) or CreateLoop (loop = true) would accept them.
bool IsValidChain(const b2Vec2* vertices, int32 count, bool loop);
// True when body->CreateFixture(&def) will not abort while recomputing the
// body's mass: a polygon without area, or a small fixture so far from a
// dynamic body's origin that its rotational inertia rounds away, aborts.
bool CanCreateFixture(const b2Body* body, const b2FixtureDef& def);
// True when body->SetMassData(&data) will not abort (the inertia about the
// centre of mass must stay positive) and every value is finite.
bool IsValidMassData(const b2Body* body, const b2MassData& data);

} // namespace compat
