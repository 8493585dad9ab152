#include "physics/compat.h"
#include "physics/world_record.h"

#include <cmath>
#include <iterator>
#include <vector>

b2DistanceJointDef b2RopeJointDef::ToDistance() const
{
    // The copy keeps the bodies, anchors, user data and maxLength. Only the fields below are
    // forced, so a minLength or stiffness set on the rope definition is dropped.
    b2DistanceJointDef def = *this;
    def.length = maxLength;
    def.minLength = 0.0f;
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    return def;
}

namespace compat {

namespace {

// Frequency and damping ratio for stiffness k and damping d on mass m.
void SpringToHz(float k, float d, float m, float& frequencyHz, float& dampingRatio)
{
    // Keeps m and omega from being zero divisors below. Both outputs are written on this path too,
    // so callers may pass uninitialised variables.
    if (k <= 0.0f || m <= 0.0f) {
        frequencyHz = 0.0f;
        dampingRatio = 0.0f;
        return;
    }
    // With k = 400, d = 8 and m = 4, omega is 10, the frequency 10 / 6.28 = 1.59 Hz and the
    // damping ratio 8 / (2 * 4 * 10) = 0.1.
    float omega = sqrtf(k / m);
    frequencyHz = omega / (2.0f * b2_pi);
    dampingRatio = d / (2.0f * m * omega);
}

} // namespace

// Must choose the mass as b2LinearStiffness does, since LinearSpringToHz undoes that function.
// Masses 2 and 6 give 12 / 8 = 1.5.
float LinearSpringMass(const b2Body* bodyA, const b2Body* bodyB)
{
    float massA = bodyA->GetMass();
    float massB = bodyB->GetMass();
    if (massA > 0.0f && massB > 0.0f)
        return massA * massB / (massA + massB);
    // Static and kinematic bodies report mass 0, so the spring is tuned to the other body alone;
    // with two of them the result is 0.
    return massA > 0.0f ? massA : massB;
}

void LinearSpringToHz(float stiffness, float damping, const b2Body* bodyA, const b2Body* bodyB,
                      float& frequencyHz, float& dampingRatio)
{
    SpringToHz(stiffness, damping, LinearSpringMass(bodyA, bodyB), frequencyHz, dampingRatio);
}

float detail::CentralInertia(const b2Body* body)
{
    if (body->GetType() != b2_dynamicBody || body->IsFixedRotation())
        return 0.0f;
    const b2Vec2& c = body->GetLocalCenter();
    float inertia = body->GetInertia() - body->GetMass() * b2Dot(c, c);
    return inertia > 0.0f ? inertia : 0.0f;
}

namespace {

using detail::CentralInertia;

// The rotational mass a 2.3 weld sprung: 1 / (1/IA + 1/IB) over the bodies
// that can turn. b2AngularStiffness uses the inertia about each body's
// origin instead, which is far too stiff for a body whose origin is off its
// centre of mass.
float AngularSpringInertia(const b2Body* bodyA, const b2Body* bodyB)
{
    float inertiaA = CentralInertia(bodyA);
    float inertiaB = CentralInertia(bodyB);
    // A body that cannot turn adds nothing to the sum, leaving the other's inertia as the result.
    // Inertias 3 and 6 give 1 / (1/3 + 1/6) = 2.
    float inverse = (inertiaA > 0.0f ? 1.0f / inertiaA : 0.0f) + (inertiaB > 0.0f ? 1.0f / inertiaB : 0.0f);
    return inverse > 0.0f ? 1.0f / inverse : 0.0f;
}

// Stiffness and damping of a spring of the given frequency on mass m.
void HzToSpring(float frequencyHz, float dampingRatio, float m, float& stiffness, float& damping)
{
    if (frequencyHz <= 0.0f || m <= 0.0f) {
        stiffness = 0.0f;
        damping = 0.0f;
        return;
    }
    // The inverse of SpringToHz: 2 Hz at ratio 0.5 on mass 1 gives omega 12.57, stiffness 157.9
    // and damping 12.57, which convert back to 2 and 0.5.
    float omega = 2.0f * b2_pi * frequencyHz;
    stiffness = m * omega * omega;
    damping = 2.0f * m * dampingRatio * omega;
}

// The mouse joint solver moves body B only, so its spring mass is B's.
float MouseSpringMass(const b2MouseJoint* joint)
{
    // GetBodyB is not a const method, hence the cast; the joint is not modified.
    return const_cast<b2MouseJoint*>(joint)->GetBodyB()->GetMass();
}

} // namespace

void SetSpring(b2DistanceJointDef& def, float frequencyHz, float dampingRatio)
{
    // The solver applies the spring only while the minimum is below the maximum, so the soft case
    // opens the limits fully and the rigid case closes both on def.length. Set def.length before
    // calling, because later changes do not reach the limits.
    if (frequencyHz > 0.0f) {
        def.minLength = 0.0f;
        def.maxLength = FLT_MAX;
        b2LinearStiffness(def.stiffness, def.damping, frequencyHz, dampingRatio, def.bodyA, def.bodyB);
    } else {
        def.minLength = def.length;
        def.maxLength = def.length;
        def.stiffness = 0.0f;
        def.damping = 0.0f;
    }
}

void SetSpring(b2MouseJointDef& def, float frequencyHz, float dampingRatio)
{
    // Only def.bodyB is read, and it must not be null.
    HzToSpring(frequencyHz, dampingRatio, def.bodyB->GetMass(), def.stiffness, def.damping);
}

void SetSpring(b2WeldJointDef& def, float frequencyHz, float dampingRatio)
{
    // When neither body can turn, the inertia is 0 and the stiffness comes out 0 at any frequency.
    HzToSpring(frequencyHz, dampingRatio, AngularSpringInertia(def.bodyA, def.bodyB), def.stiffness, def.damping);
}

void SetSpring(b2WheelJointDef& def, float frequencyHz, float dampingRatio)
{
    b2LinearStiffness(def.stiffness, def.damping, frequencyHz, dampingRatio, def.bodyA, def.bodyB);
}

void SetSpringFrequency(b2WheelJoint* joint, float frequencyHz, float dampingRatio)
{
    // The joint stores stiffness and damping, not the frequency, so a later change in either
    // body's mass shifts the effective frequency until this is called again.
    float stiffness = 0.0f, damping = 0.0f;
    b2LinearStiffness(stiffness, damping, frequencyHz, dampingRatio, joint->GetBodyA(), joint->GetBodyB());
    joint->SetStiffness(stiffness);
    joint->SetDamping(damping);
    // A resting car would otherwise sleep through the change.
    joint->GetBodyA()->SetAwake(true);
    joint->GetBodyB()->SetAwake(true);
}

namespace {

// A spring the steps tune (physics/world.h) reads as it was made.
bool KeptSpringToHz(const b2Joint* joint, float& frequencyHz, float& dampingRatio)
{
    const detail::KeptSpring* kept = detail::FindKeptSpring(joint);
    if (!kept)
        return false;
    SpringToHz(kept->stiffness0, kept->damping0, kept->mass0, frequencyHz, dampingRatio);
    return true;
}

void DistanceSpringToHz(const b2DistanceJoint* joint, float& frequencyHz, float& dampingRatio)
{
    if (KeptSpringToHz(joint, frequencyHz, dampingRatio))
        return;
    b2DistanceJoint* j = const_cast<b2DistanceJoint*>(joint);
    float stiffness = j->GetMinLength() < j->GetMaxLength() ? j->GetStiffness() : 0.0f;
    LinearSpringToHz(stiffness, j->GetDamping(), j->GetBodyA(), j->GetBodyB(), frequencyHz, dampingRatio);
}

void WheelSpringToHz(const b2WheelJoint* joint, float& frequencyHz, float& dampingRatio)
{
    if (KeptSpringToHz(joint, frequencyHz, dampingRatio))
        return;
    b2WheelJoint* j = const_cast<b2WheelJoint*>(joint);
    LinearSpringToHz(j->GetStiffness(), j->GetDamping(), j->GetBodyA(), j->GetBodyB(), frequencyHz, dampingRatio);
}

} // namespace

float GetFrequency(const b2DistanceJoint* joint)
{
    float hz, zeta;
    DistanceSpringToHz(joint, hz, zeta);
    return hz;
}

float GetDampingRatio(const b2DistanceJoint* joint)
{
    float hz, zeta;
    DistanceSpringToHz(joint, hz, zeta);
    return zeta;
}

float GetFrequency(const b2MouseJoint* joint)
{
    float hz, zeta;
    SpringToHz(joint->GetStiffness(), joint->GetDamping(), MouseSpringMass(joint), hz, zeta);
    return hz;
}

float GetDampingRatio(const b2MouseJoint* joint)
{
    float hz, zeta;
    SpringToHz(joint->GetStiffness(), joint->GetDamping(), MouseSpringMass(joint), hz, zeta);
    return zeta;
}

float GetSpringFrequencyHz(const b2WheelJoint* joint)
{
    float hz, zeta;
    WheelSpringToHz(joint, hz, zeta);
    return hz;
}

float GetSpringDampingRatio(const b2WheelJoint* joint)
{
    float hz, zeta;
    WheelSpringToHz(joint, hz, zeta);
    return zeta;
}

namespace {

// The mass (or, for welds, rotational inertia) a joint's spring is tuned
// with, exactly as SetSpring chooses it; 0 for joints without a spring.
float SpringMass(const b2Joint* joint)
{
    b2Joint* j = const_cast<b2Joint*>(joint);
    // Keep these cases in step with the SetSpring overloads: GetSpring divides by this mass and
    // SpringStiffness multiplies by it.
    switch (joint->GetType()) {
    case e_distanceJoint:
    case e_wheelJoint: return LinearSpringMass(j->GetBodyA(), j->GetBodyB());
    case e_mouseJoint: return MouseSpringMass(static_cast<const b2MouseJoint*>(joint));
    case e_weldJoint: return AngularSpringInertia(j->GetBodyA(), j->GetBodyB());
    default: return 0.0f;
    }
}

} // namespace

void GetSpring(const b2Joint* joint, float& frequencyHz, float& dampingRatio)
{
    float stiffness = 0.0f, damping = 0.0f;
    // Distance and wheel joints return straight from their own helpers, the distance one because
    // it must also check for rigid limits. Kinds without a spring keep stiffness 0, which the
    // final conversion turns into 0 and 0.
    switch (joint->GetType()) {
    case e_distanceJoint: DistanceSpringToHz(static_cast<const b2DistanceJoint*>(joint), frequencyHz, dampingRatio); return;
    case e_wheelJoint: WheelSpringToHz(static_cast<const b2WheelJoint*>(joint), frequencyHz, dampingRatio); return;
    case e_mouseJoint:
        stiffness = static_cast<const b2MouseJoint*>(joint)->GetStiffness();
        damping = static_cast<const b2MouseJoint*>(joint)->GetDamping();
        break;
    case e_weldJoint:
        stiffness = static_cast<const b2WeldJoint*>(joint)->GetStiffness();
        damping = static_cast<const b2WeldJoint*>(joint)->GetDamping();
        break;
    default: break;
    }
    SpringToHz(stiffness, damping, SpringMass(joint), frequencyHz, dampingRatio);
}

void SpringStiffness(const b2Joint* joint, float frequencyHz, float dampingRatio, float& stiffness, float& damping)
{
    if (joint->GetType() == e_distanceJoint || joint->GetType() == e_wheelJoint) {
        // Tuned by the steps: as made for the mass it was made with, scaled
        // to the pose as the last step scaled it.
        if (const detail::KeptSpring* kept = detail::FindKeptSpring(joint)) {
            HzToSpring(frequencyHz, dampingRatio, kept->mass0, stiffness, damping);
            stiffness *= kept->scale;
            damping *= kept->scale;
            return;
        }
        b2Joint* j = const_cast<b2Joint*>(joint);
        // Exactly b2LinearStiffness, which SetSpring uses for these two.
        b2LinearStiffness(stiffness, damping, frequencyHz, dampingRatio, j->GetBodyA(), j->GetBodyB());
        return;
    }
    HzToSpring(frequencyHz, dampingRatio, SpringMass(joint), stiffness, damping);
}

b2Joint* CreateRopeJoint(b2World* world, const b2RopeJointDef& def)
{
    b2DistanceJointDef distance = def.ToDistance();
    // The world owns the returned joint; the local definition is needed only during the call.
    return world->CreateJoint(&distance);
}

bool IsRope(const b2Joint* joint)
{
    if (joint->GetType() != e_distanceJoint)
        return false;
    const b2DistanceJoint* d = static_cast<const b2DistanceJoint*>(joint);
    // Separates the three forms of distance joint: a spring has positive stiffness, a rigid joint
    // has equal limits, and a rope has neither. The exact comparison works because ToDistance
    // writes a literal 0.
    return d->GetStiffness() == 0.0f && d->GetMinLength() < d->GetMaxLength();
}

float GetMaxLength(const b2Joint* rope)
{
    if (rope->GetType() != e_distanceJoint)
        return 0.0f;
    return static_cast<const b2DistanceJoint*>(rope)->GetMaxLength();
}

namespace {

bool CanCouple(const b2Joint* joint)
{
    if (!joint)
        return false;
    b2JointType type = joint->GetType();
    // b2GearJoint asserts that both coupled joints are of one of these two types.
    if (type != e_revoluteJoint && type != e_prismaticJoint)
        return false;
    b2Joint* j = const_cast<b2Joint*>(joint);
    // The gear's solver reads both bodies of each coupled joint from the
    // island, which leaves out inactive bodies.
    return j->GetBodyB()->GetType() == b2_dynamicBody && j->GetBodyA()->IsEnabled() && j->GetBodyB()->IsEnabled();
}

} // namespace

bool IsValidGear(const b2GearJointDef& def)
{
    return def.bodyA && def.bodyB && def.bodyA != def.bodyB && CanCouple(def.joint1) && CanCouple(def.joint2);
}

b2Vec2 ExtrapolatedPrevVertex(const b2Vec2* vertices, int32 count)
{
    // Mirrors the second vertex through the first: (0, 0) followed by (2, 0) gives (-2, 0). A
    // single vertex is repeated, and count must be at least 1.
    return count >= 2 ? vertices[0] + (vertices[0] - vertices[1]) : vertices[0];
}

b2Vec2 ExtrapolatedNextVertex(const b2Vec2* vertices, int32 count)
{
    return count >= 2 ? vertices[count - 1] + (vertices[count - 1] - vertices[count - 2])
                      : vertices[count - 1];
}

void CreateChain(b2ChainShape& shape, const b2Vec2* vertices, int32 count,
                 const b2Vec2* prevVertex, const b2Vec2* nextVertex)
{
    // A given ghost is used as is; only a null one is extrapolated.
    b2Vec2 prev = prevVertex ? *prevVertex : ExtrapolatedPrevVertex(vertices, count);
    b2Vec2 next = nextVertex ? *nextVertex : ExtrapolatedNextVertex(vertices, count);
    // The library asserts that a chain is empty before it is filled. Clearing frees the shape's
    // old array, so vertices must not point into it.
    shape.Clear();
    shape.CreateChain(vertices, count, prev, next);
}

namespace {

std::vector<b2Vec2> Reversed(const b2Vec2* vertices, int32 count)
{
    // A reverse iterator reads the element before its base, so the copy runs from vertices[count -
    // 1] down to vertices[0].
    return std::vector<b2Vec2>(std::reverse_iterator<const b2Vec2*>(vertices + count),
                               std::reverse_iterator<const b2Vec2*>(vertices));
}

} // namespace

void CreateChainReversed(b2ChainShape& shape, const b2Vec2* vertices, int32 count,
                         const b2Vec2* prevVertex, const b2Vec2* nextVertex)
{
    // Walking backwards, the old "next" ghost comes first.
    std::vector<b2Vec2> reversed = Reversed(vertices, count);
    // A null ghost still lands in the right place: for a, b, c walked as c, b, a, a missing
    // nextVertex becomes c + (c - b), the same point the forward chain would use.
    CreateChain(shape, reversed.data(), count, nextVertex, prevVertex);
}

void CreateLoop(b2ChainShape& shape, const b2Vec2* vertices, int32 count)
{
    shape.Clear();
    // No ghosts are needed, as the library takes them from the loop's own neighbouring vertices.
    shape.CreateLoop(vertices, count);
}

void CreateLoopReversed(b2ChainShape& shape, const b2Vec2* vertices, int32 count)
{
    std::vector<b2Vec2> reversed = Reversed(vertices, count);
    CreateLoop(shape, reversed.data(), count);
}

bool IsCounterClockwise(const b2Vec2* vertices, int32 count)
{
    float twiceArea = 0.0f;
    // Sums the cross products of a triangle fan around vertices[0]; the modulo closes the polygon.
    // For (0, 0), (2, 0), (2, 2) the terms are 0, 4 and 0, so the sum is 4, twice the area, and
    // positive. Zero area reads as not counter-clockwise.
    for (int32 i = 0; i < count; ++i)
        twiceArea += b2Cross(vertices[i] - vertices[0], vertices[(i + 1) % count] - vertices[0]);
    return twiceArea > 0.0f;
}

void CreateLoopSolidInside(b2ChainShape& shape, const b2Vec2* vertices, int32 count)
{
    // The solid side is on the right of the walk, while a counter-clockwise walk has its interior
    // on the left, so that winding is reversed to face inward.
    if (IsCounterClockwise(vertices, count))
        CreateLoopReversed(shape, vertices, count);
    else
        CreateLoop(shape, vertices, count);
}

void CreateLoopSolidOutside(b2ChainShape& shape, const b2Vec2* vertices, int32 count)
{
    if (IsCounterClockwise(vertices, count))
        CreateLoop(shape, vertices, count);
    else
        CreateLoopReversed(shape, vertices, count);
}

void SetGhostedEdge(b2EdgeShape& edge, const b2Vec2* vertex0, const b2Vec2& v1, const b2Vec2& v2,
                    const b2Vec2* vertex3)
{
    // Missing ghosts continue the edge by its own length: v1 = (0, 0) and v2 = (3, 0) give (-3, 0)
    // and (6, 0).
    b2Vec2 ghost0 = vertex0 ? *vertex0 : v1 + (v1 - v2);
    b2Vec2 ghost3 = vertex3 ? *vertex3 : v2 + (v2 - v1);
    edge.SetOneSided(ghost0, v1, v2, ghost3);
}

void SetGhostedEdgeReversed(b2EdgeShape& edge, const b2Vec2* vertex0, const b2Vec2& v1, const b2Vec2& v2,
                            const b2Vec2* vertex3)
{
    // Both the ends and the ghosts trade places, since vertex3 comes before v2 once the walk
    // starts there.
    SetGhostedEdge(edge, vertex3, v2, v1, vertex0);
}

bool RayCast(const b2World* world, b2RayCastCallback* callback, const b2Vec2& point1, const b2Vec2& point2)
{
    // The same test as the assertion in the library's tree ray cast, so that
    // NaN and lengths that underflow are refused as well.
    b2Vec2 r = point2 - point1;
    // The negated form catches NaN, which fails every comparison. A ray 1e-30 long is refused too,
    // because its squared length underflows to 0.
    if (!(r.LengthSquared() > 0.0f))
        return false;
    world->RayCast(callback, point1, point2);
    return true;
}

namespace {

bool IsFinite(const b2Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Margin over the library's area and edge-length limits, so that rounding in
// its own centroid computation cannot tip a borderline hull over an assertion.
const float kSafety = 2.0f;

} // namespace

bool IsValidPolygon(const b2Vec2* points, int32 count)
{
    // The upper bound also protects the fixed-size ps and hull arrays below.
    if (count < 3 || count > b2_maxPolygonVertices)
        return false;
    for (int32 i = 0; i < count; ++i)
        if (!IsFinite(points[i]))
            return false;

    // Weld near-coincident points as b2PolygonShape::Set does.
    b2Vec2 ps[b2_maxPolygonVertices];
    int32 n = 0;
    const float weld = 0.5f * b2_linearSlop;
    // Each point is compared with the survivors only, so the first of a cluster is kept and later
    // ones are dropped.
    for (int32 i = 0; i < count; ++i) {
        bool unique = true;
        for (int32 j = 0; j < n; ++j)
            if (b2DistanceSquared(points[i], ps[j]) < weld * weld) {
                unique = false;
                break;
            }
        if (unique)
            ps[n++] = points[i];
    }
    if (n < 3)
        return false;

    // Gift-wrap the hull exactly as the library does.
    int32 i0 = 0;
    float x0 = ps[0].x;
    for (int32 i = 1; i < n; ++i) {
        // The rightmost point, the lowest one on a tie, is certain to be a hull corner.
        if (ps[i].x > x0 || (ps[i].x == x0 && ps[i].y < ps[i0].y)) {
            i0 = i;
            x0 = ps[i].x;
        }
    }
    int32 hull[b2_maxPolygonVertices];
    int32 m = 0;
    int32 ih = i0;
    for (;;) {
        // Rounding could keep the walk from returning to its start; giving up after n corners ends
        // the loop and keeps hull[m] within bounds.
        if (m >= n)
            return false;
        hull[m] = ih;
        int32 ie = 0;
        for (int32 j = 1; j < n; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            b2Vec2 r = ps[ie] - ps[hull[m]];
            b2Vec2 v = ps[j] - ps[hull[m]];
            float c = b2Cross(r, v);
            // A negative cross product puts point j to the right of the candidate edge, so j
            // replaces the candidate and the hull winds counter-clockwise. On a tie the farther
            // point wins, which drops corners in the middle of a straight side: from (0, 0), (2,
            // 0) beats (1, 0).
            if (c < 0.0f)
                ie = j;
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared())
                ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0)
            break;
    }
    if (m < 3)
        return false;

    // Edges must have length, and the hull must have area.
    float area = 0.0f;
    for (int32 i = 0; i < m; ++i) {
        b2Vec2 a = ps[hull[i]];
        b2Vec2 b = ps[hull[(i + 1) % m]];
        if ((b - a).LengthSquared() <= kSafety * b2_epsilon * b2_epsilon)
            return false;
        area += 0.5f * b2Cross(a - ps[hull[0]], b - ps[hull[0]]);
    }
    // Huge but finite coordinates can overflow the area, hence the finiteness test.
    return std::isfinite(area) && area > kSafety * b2_epsilon;
}

bool IsValidChain(const b2Vec2* vertices, int32 count, bool loop)
{
    if (count < (loop ? 3 : 2))
        return false;
    for (int32 i = 0; i < count; ++i)
        if (!IsFinite(vertices[i]))
            return false;
    const float minDistance = b2_linearSlop;
    // Only neighbours are compared, so a chain may revisit an earlier point. The closing edge is
    // checked separately, for loops alone.
    for (int32 i = 1; i < count; ++i)
        if (b2DistanceSquared(vertices[i - 1], vertices[i]) <= minDistance * minDistance)
            return false;
    if (loop && b2DistanceSquared(vertices[count - 1], vertices[0]) <= minDistance * minDistance)
        return false;
    return true;
}

namespace {

// The central inertia is the inertia about the origin minus a shift of
// almost the same size; unless it stands clear of the rounding noise of
// that subtraction, rounding decides its sign.
bool InertiaSurvivesShift(float inertiaAboutOrigin, float centralInertia)
{
    // The factor is about 4.8e-7. Against 10000 about the origin the limit is about 0.0048, so a
    // central inertia of 0.001 is refused and 0.01 passes.
    return centralInertia > 4.0f * FLT_EPSILON * inertiaAboutOrigin;
}

// b2PolygonShape::ComputeMass asserts a positive area, computed this way.
bool PolygonHasArea(const b2PolygonShape& polygon)
{
    // Also rejects a polygon shape that was never given vertices, before vertex 0 is used.
    if (polygon.m_count < 3 || polygon.m_count > b2_maxPolygonVertices)
        return false;
    const b2Vec2& s = polygon.m_vertices[0];
    float area = 0.0f;
    for (int32 i = 0; i < polygon.m_count; ++i) {
        b2Vec2 e1 = polygon.m_vertices[i] - s;
        b2Vec2 e2 = (i + 1 < polygon.m_count ? polygon.m_vertices[i + 1] : polygon.m_vertices[0]) - s;
        area += 0.5f * b2Cross(e1, e2);
    }
    return area > kSafety * b2_epsilon;
}

} // namespace

bool CanCreateFixture(const b2Body* body, const b2FixtureDef& def)
{
    if (!def.shape)
        return false;
    // CreateFixture recomputes the mass only for a dense fixture on a dynamic body.
    if (body->GetType() != b2_dynamicBody || !(def.density > 0.0f))
        return true;
    // Must come before the sums below, whose ComputeMass call would hit the area assertion.
    if (def.shape->GetType() == b2Shape::e_polygon && !PolygonHasArea(*static_cast<const b2PolygonShape*>(def.shape)))
        return false;

    // Mirror b2Body::ResetMassData over the new fixture (which goes to the
    // head of the list) and the existing ones.
    float mass = 0.0f;
    float inertia = 0.0f;
    b2Vec2 center(0.0f, 0.0f);
    // ComputeMass gives the inertia about the body origin, so inertias add directly, while centres
    // are weighted by mass and divided by the total afterwards. Float sums depend on their order,
    // which is why the new fixture goes first.
    auto add = [&](const b2Shape* shape, float density) {
        if (density == 0.0f)
            return;
        b2MassData data;
        shape->ComputeMass(&data, density);
        mass += data.mass;
        center += data.mass * data.center;
        inertia += data.I;
    };
    add(def.shape, def.density);
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        add(f->GetShape(), f->GetDensity());

    // Edges and chains have no mass at any density, so a body made only of them takes the else
    // branch and, with inertia 0, is accepted below.
    if (mass > 0.0f)
        center *= 1.0f / mass;
    else
        mass = 1.0f;
    if (!(inertia > 0.0f) || body->IsFixedRotation())
        return true;
    // Mass 4 with centre (2, 0) and inertia 18 leaves 18 - 16 = 2, well clear of the noise.
    return InertiaSurvivesShift(inertia, inertia - mass * b2Dot(center, center));
}

bool IsValidMassData(const b2Body* body, const b2MassData& data)
{
    if (!std::isfinite(data.mass) || !IsFinite(data.center) || !std::isfinite(data.I))
        return false;
    // Mirror b2Body::SetMassData, which ignores static and kinematic bodies.
    if (body->GetType() != b2_dynamicBody || !(data.I > 0.0f) || body->IsFixedRotation())
        return true;
    // SetMassData replaces a mass that is not positive with 1, and the shift must use that value:
    // mass 0, centre (2, 0) and I = 3 give 3 - 4 = -1, which is refused.
    float mass = data.mass > 0.0f ? data.mass : 1.0f;
    return InertiaSurvivesShift(data.I, data.I - mass * b2Dot(data.center, data.center));
}

} // namespace compat
