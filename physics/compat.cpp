#include "compat.h"

#include <cmath>

b2DistanceJointDef b2RopeJointDef::ToDistance() const
{
    b2DistanceJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.collideConnected = collideConnected;
    def.userData = userData;
    def.localAnchorA = localAnchorA;
    def.localAnchorB = localAnchorB;
    def.length = maxLength;
    def.minLength = 0.0f;
    def.maxLength = maxLength;
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    return def;
}

namespace compat {

namespace {

// Frequency and damping ratio for stiffness k and damping d on mass m.
void SpringToHz(float k, float d, float m, float& frequencyHz, float& dampingRatio)
{
    if (k <= 0.0f || m <= 0.0f) {
        frequencyHz = 0.0f;
        dampingRatio = 0.0f;
        return;
    }
    float omega = sqrtf(k / m);
    frequencyHz = omega / (2.0f * b2_pi);
    dampingRatio = d / (2.0f * m * omega);
}

} // namespace

float LinearSpringMass(const b2Body* bodyA, const b2Body* bodyB)
{
    float massA = bodyA->GetMass();
    float massB = bodyB->GetMass();
    if (massA > 0.0f && massB > 0.0f)
        return massA * massB / (massA + massB);
    return massA > 0.0f ? massA : massB;
}

void LinearSpringToHz(float stiffness, float damping, const b2Body* bodyA, const b2Body* bodyB,
                      float& frequencyHz, float& dampingRatio)
{
    SpringToHz(stiffness, damping, LinearSpringMass(bodyA, bodyB), frequencyHz, dampingRatio);
}

void SetSpring(b2DistanceJointDef& def, float frequencyHz, float dampingRatio)
{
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
    b2LinearStiffness(def.stiffness, def.damping, frequencyHz, dampingRatio, def.bodyA, def.bodyB);
}

void SetSpring(b2WeldJointDef& def, float frequencyHz, float dampingRatio)
{
    if (frequencyHz > 0.0f) {
        b2AngularStiffness(def.stiffness, def.damping, frequencyHz, dampingRatio, def.bodyA, def.bodyB);
    } else {
        def.stiffness = 0.0f;
        def.damping = 0.0f;
    }
}

void SetSpring(b2WheelJointDef& def, float frequencyHz, float dampingRatio)
{
    b2LinearStiffness(def.stiffness, def.damping, frequencyHz, dampingRatio, def.bodyA, def.bodyB);
}

void SetSpringFrequency(b2WheelJoint* joint, float frequencyHz, float dampingRatio)
{
    float stiffness = 0.0f, damping = 0.0f;
    b2LinearStiffness(stiffness, damping, frequencyHz, dampingRatio, joint->GetBodyA(), joint->GetBodyB());
    joint->SetStiffness(stiffness);
    joint->SetDamping(damping);
}

float GetFrequency(const b2DistanceJoint* joint)
{
    float hz, zeta;
    b2DistanceJoint* j = const_cast<b2DistanceJoint*>(joint);
    LinearSpringToHz(j->GetStiffness(), j->GetDamping(), j->GetBodyA(), j->GetBodyB(), hz, zeta);
    return hz;
}

float GetDampingRatio(const b2DistanceJoint* joint)
{
    float hz, zeta;
    b2DistanceJoint* j = const_cast<b2DistanceJoint*>(joint);
    LinearSpringToHz(j->GetStiffness(), j->GetDamping(), j->GetBodyA(), j->GetBodyB(), hz, zeta);
    return zeta;
}

float GetFrequency(const b2MouseJoint* joint)
{
    float hz, zeta;
    b2MouseJoint* j = const_cast<b2MouseJoint*>(joint);
    LinearSpringToHz(j->GetStiffness(), j->GetDamping(), j->GetBodyA(), j->GetBodyB(), hz, zeta);
    return hz;
}

float GetDampingRatio(const b2MouseJoint* joint)
{
    float hz, zeta;
    b2MouseJoint* j = const_cast<b2MouseJoint*>(joint);
    LinearSpringToHz(j->GetStiffness(), j->GetDamping(), j->GetBodyA(), j->GetBodyB(), hz, zeta);
    return zeta;
}

float GetSpringFrequencyHz(const b2WheelJoint* joint)
{
    float hz, zeta;
    b2WheelJoint* j = const_cast<b2WheelJoint*>(joint);
    LinearSpringToHz(j->GetStiffness(), j->GetDamping(), j->GetBodyA(), j->GetBodyB(), hz, zeta);
    return hz;
}

float GetSpringDampingRatio(const b2WheelJoint* joint)
{
    float hz, zeta;
    b2WheelJoint* j = const_cast<b2WheelJoint*>(joint);
    LinearSpringToHz(j->GetStiffness(), j->GetDamping(), j->GetBodyA(), j->GetBodyB(), hz, zeta);
    return zeta;
}

b2Joint* CreateRopeJoint(b2World* world, const b2RopeJointDef& def)
{
    b2DistanceJointDef distance = def.ToDistance();
    return world->CreateJoint(&distance);
}

bool IsRope(const b2Joint* joint)
{
    if (joint->GetType() != e_distanceJoint)
        return false;
    const b2DistanceJoint* d = static_cast<const b2DistanceJoint*>(joint);
    return d->GetStiffness() == 0.0f && d->GetMinLength() < d->GetMaxLength();
}

float GetMaxLength(const b2Joint* rope)
{
    return static_cast<const b2DistanceJoint*>(rope)->GetMaxLength();
}

b2Vec2 ExtrapolatedPrevVertex(const b2Vec2* vertices, int32 count)
{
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
    b2Vec2 prev = prevVertex ? *prevVertex : ExtrapolatedPrevVertex(vertices, count);
    b2Vec2 next = nextVertex ? *nextVertex : ExtrapolatedNextVertex(vertices, count);
    shape.Clear();
    shape.CreateChain(vertices, count, prev, next);
}

void CreateChainReversed(b2ChainShape& shape, const b2Vec2* vertices, int32 count,
                         const b2Vec2* prevVertex, const b2Vec2* nextVertex)
{
    b2Vec2* buffer = static_cast<b2Vec2*>(b2Alloc(int32(count * sizeof(b2Vec2))));
    for (int32 i = 0; i < count; ++i)
        buffer[i] = vertices[count - 1 - i];
    // Walking backwards, the old "next" ghost comes first.
    b2Vec2 prev = nextVertex ? *nextVertex : ExtrapolatedPrevVertex(buffer, count);
    b2Vec2 next = prevVertex ? *prevVertex : ExtrapolatedNextVertex(buffer, count);
    shape.Clear();
    shape.CreateChain(buffer, count, prev, next);
    b2Free(buffer);
}

void CreateLoop(b2ChainShape& shape, const b2Vec2* vertices, int32 count)
{
    shape.Clear();
    shape.CreateLoop(vertices, count);
}

void CreateLoopReversed(b2ChainShape& shape, const b2Vec2* vertices, int32 count)
{
    b2Vec2* buffer = static_cast<b2Vec2*>(b2Alloc(int32(count * sizeof(b2Vec2))));
    for (int32 i = 0; i < count; ++i)
        buffer[i] = vertices[count - 1 - i];
    shape.Clear();
    shape.CreateLoop(buffer, count);
    b2Free(buffer);
}

namespace {

bool IsFinite(const b2Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Margin over the library's area and edge-length limits, so that rounding in
// its own centroid computation cannot tip a borderline hull over an assertion.
const float kSafety = 2.0f;

} // namespace

bool IsValidPolygon(const b2Vec2* points, int32 count)
{
    if (count < 3 || count > b2_maxPolygonVertices)
        return false;
    for (int32 i = 0; i < count; ++i)
        if (!IsFinite(points[i]))
            return false;

    // Weld near-coincident points as b2PolygonShape::Set does.
    b2Vec2 ps[b2_maxPolygonVertices];
    int32 n = 0;
    const float weld = 0.5f * b2_linearSlop;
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
        if (ps[i].x > x0 || (ps[i].x == x0 && ps[i].y < ps[i0].y)) {
            i0 = i;
            x0 = ps[i].x;
        }
    }
    int32 hull[b2_maxPolygonVertices];
    int32 m = 0;
    int32 ih = i0;
    for (;;) {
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
    for (int32 i = 1; i < count; ++i)
        if (b2DistanceSquared(vertices[i - 1], vertices[i]) <= minDistance * minDistance)
            return false;
    if (loop && b2DistanceSquared(vertices[count - 1], vertices[0]) <= minDistance * minDistance)
        return false;
    return true;
}

} // namespace compat
