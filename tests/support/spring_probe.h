// The spring a soft distance or wheel joint had under Box2D 2.3 at the
// bodies' current pose, worked out here from the joint's geometry, and the
// spread between it and the stiffness the joint actually carries.
#pragma once

#include "physics/compat.h"

#include <algorithm>
#include <cmath>

namespace spring_probe {

inline float InverseMass(b2Body* body)
{
    return body->GetType() == b2_dynamicBody ? 1.0f / body->GetMass() : 0.0f;
}

inline float InverseInertia(b2Body* body)
{
    if (body->GetType() != b2_dynamicBody || body->IsFixedRotation())
        return 0.0f;
    b2Vec2 c = body->GetLocalCenter();
    float central = body->GetInertia() - body->GetMass() * b2Dot(c, c);
    return central > 0.0f ? 1.0f / central : 0.0f;
}

// A local anchor seen from the body's centre of mass, in world axes.
inline b2Vec2 FromCentre(b2Body* body, const b2Vec2& localAnchor)
{
    return b2Mul(body->GetTransform().q, localAnchor - body->GetLocalCenter());
}

// The mass along the constraint: 1 / (1/mA + sA^2/IA + 1/mB + sB^2/IB), with
// sA and sB the lever arms about the centres of mass.
inline float EffectiveMass(b2Body* a, b2Body* b, float leverA, float leverB)
{
    float inverse = InverseMass(a) + InverseInertia(a) * leverA * leverA + InverseMass(b) +
                    InverseInertia(b) * leverB * leverB;
    return inverse > 0.0f ? 1.0f / inverse : 0.0f;
}

inline float EffectiveMass(b2Joint* joint)
{
    b2Body* a = joint->GetBodyA();
    b2Body* b = joint->GetBodyB();
    if (joint->GetType() == e_distanceJoint) {
        b2DistanceJoint* d = static_cast<b2DistanceJoint*>(joint);
        b2Vec2 rA = FromCentre(a, d->GetLocalAnchorA());
        b2Vec2 rB = FromCentre(b, d->GetLocalAnchorB());
        b2Vec2 u = b->GetWorldCenter() + rB - a->GetWorldCenter() - rA;
        float length = u.Length();
        u = length > b2_linearSlop ? (1.0f / length) * u : b2Vec2(0.0f, 0.0f);
        return EffectiveMass(a, b, b2Cross(rA, u), b2Cross(rB, u));
    }
    b2WheelJoint* w = static_cast<b2WheelJoint*>(joint);
    b2Vec2 rA = FromCentre(a, w->GetLocalAnchorA());
    b2Vec2 rB = FromCentre(b, w->GetLocalAnchorB());
    b2Vec2 d = b->GetWorldCenter() + rB - a->GetWorldCenter() - rA;
    b2Vec2 axis = b2Mul(a->GetTransform().q, w->GetLocalAxisA());
    return EffectiveMass(a, b, b2Cross(d + rA, axis), b2Cross(rB, axis));
}

struct Spring
{
    float stiffness;
    float damping;
};

// k = m w^2 and c = 2 m zeta w, w = 2 pi f, for the mass at this pose.
inline Spring Spring23(b2Joint* joint, float frequencyHz, float dampingRatio)
{
    float m = EffectiveMass(joint);
    float omega = 2.0f * b2_pi * frequencyHz;
    return Spring{m * omega * omega, 2.0f * m * dampingRatio * omega};
}

inline float Stiffness(b2Joint* joint)
{
    return joint->GetType() == e_distanceJoint ? static_cast<b2DistanceJoint*>(joint)->GetStiffness()
                                               : static_cast<b2WheelJoint*>(joint)->GetStiffness();
}

inline float Damping(b2Joint* joint)
{
    return joint->GetType() == e_distanceJoint ? static_cast<b2DistanceJoint*>(joint)->GetDamping()
                                               : static_cast<b2WheelJoint*>(joint)->GetDamping();
}

inline bool IsSoft(b2Joint* joint)
{
    if (joint->GetType() == e_wheelJoint)
        return true;
    if (joint->GetType() != e_distanceJoint)
        return false;
    b2DistanceJoint* d = static_cast<b2DistanceJoint*>(joint);
    return d->GetMinLength() < d->GetMaxLength() && d->GetStiffness() > 0.0f;
}

// Lowest and highest ratio of the stiffness (and damping) a step used to the
// one 2.3 would have used at the pose the step started from. The frequency
// a spring ran at is f sqrt(ratio).
struct Spread
{
    float lowest = INFINITY;
    float highest = -INFINITY;
    int samples = 0;

    void Add(float ratio)
    {
        lowest = std::min(lowest, ratio);
        highest = std::max(highest, ratio);
        ++samples;
    }
    // The largest relative error, |ratio - 1|.
    float Error() const { return std::max(std::fabs(highest - 1.0f), std::fabs(1.0f - lowest)); }
};

} // namespace spring_probe
