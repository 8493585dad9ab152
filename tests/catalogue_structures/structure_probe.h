// Expectations on the objects the jointed-structure scenes build.
#pragma once

#include "tests/support/fixture_checks.h"
#include "tests/support/frames.h"
#include "tests/support/scene_cast.h"
#include "tests/support/world_probe.h"

#include <gtest/gtest.h>

#include <vector>

// The joints attached to the body.
inline int CountJointsOf(b2Body* body)
{
    int n = 0;
    for (b2JointEdge* e = body->GetJointList(); e; e = e->next)
        ++n;
    return n;
}

// A polygon fixture whose vertices are exactly those of box (hx, hy) at
// centre turned by angle (any order).
inline void ExpectBox(const b2Fixture* fixture, float32 hx, float32 hy, b2Vec2 centre = b2Vec2(0.0f, 0.0f),
                      float32 angle = 0.0f)
{
    ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
    const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
    ASSERT_EQ(polygon->m_count, 4);
    const b2Rot rot(angle);
    const b2Vec2 corners[4] = {b2Vec2(-hx, -hy), b2Vec2(hx, -hy), b2Vec2(hx, hy), b2Vec2(-hx, hy)};
    for (const b2Vec2& corner : corners) {
        b2Vec2 expected = centre + b2Mul(rot, corner);
        bool found = false;
        for (int32 i = 0; i < 4; ++i)
            found = found || b2Distance(polygon->m_vertices[i], expected) < 1e-5f;
        EXPECT_TRUE(found) << "box corner (" << expected.x << ", " << expected.y << ") missing";
    }
    ExpectNear(polygon->m_centroid, centre, 1e-5f, "box centroid");
}

// A default dynamic body (library defaults apart from type, position and angle).
inline void ExpectDynamicAt(const b2Body* body, b2Vec2 position, float32 angle = 0.0f)
{
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    ExpectVec(body->GetPosition(), position, "dynamic body position");
    EXPECT_FLOAT_EQ(body->GetAngle(), angle);
    EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(body->GetAngularVelocity(), 0.0f);
    EXPECT_TRUE(body->IsAwake());
    EXPECT_TRUE(body->IsSleepingAllowed());
    EXPECT_FALSE(body->IsBullet());
    EXPECT_FALSE(body->IsFixedRotation());
    EXPECT_EQ(body->GetGravityScale(), 1.0f);
    EXPECT_EQ(body->GetLinearDamping(), 0.0f);
    EXPECT_EQ(body->GetAngularDamping(), 0.0f);
}

// The scene's own ground: a static body at the origin, separate from the
// framework's, whose only fixture is the two-sided floor from (-40, 0) to (40, 0).
inline void ExpectStandardFloor(const Test& scene, b2Body* ground)
{
    EXPECT_NE(ground, scene.m_groundBody);
    ExpectStaticAt(ground, b2Vec2(0.0f, 0.0f));
    std::vector<b2Fixture*> fixtures = FixturesInCreationOrder(ground);
    ASSERT_EQ(fixtures.size(), 1u);
    ExpectTwoSidedEdge(fixtures[0], b2Vec2(-40.0f, 0.0f), b2Vec2(40.0f, 0.0f));
}

// One fixture of the given density and friction, restitution 0, not a
// sensor, default filter.
inline void ExpectPlainFixture(const b2Fixture* fixture, float32 density, float32 friction = 0.2f)
{
    EXPECT_FLOAT_EQ(fixture->GetDensity(), density);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), friction);
    EXPECT_EQ(fixture->GetRestitution(), 0.0f);
    EXPECT_FALSE(fixture->IsSensor());
    const b2Filter& filter = fixture->GetFilterData();
    EXPECT_EQ(filter.categoryBits, 0x0001);
    EXPECT_EQ(filter.maskBits, 0xFFFF);
    EXPECT_EQ(filter.groupIndex, 0);
}

// A revolute joint between a and b hinged at the world point anchor, with
// no limit and no motor.
inline void ExpectHinge(b2Joint* joint, b2Body* a, b2Body* b, b2Vec2 anchor, bool collideConnected)
{
    ASSERT_EQ(joint->GetType(), e_revoluteJoint);
    b2RevoluteJoint* hinge = static_cast<b2RevoluteJoint*>(joint);
    EXPECT_EQ(hinge->GetBodyA(), a);
    EXPECT_EQ(hinge->GetBodyB(), b);
    ExpectNear(hinge->GetAnchorA(), anchor, 1e-5f, "hinge anchor on A");
    ExpectNear(hinge->GetAnchorB(), anchor, 1e-5f, "hinge anchor on B");
    EXPECT_NEAR(hinge->GetReferenceAngle(), b->GetAngle() - a->GetAngle(), 1e-6f);
    EXPECT_FALSE(hinge->IsLimitEnabled());
    EXPECT_FALSE(hinge->IsMotorEnabled());
    EXPECT_EQ(hinge->GetCollideConnected(), collideConnected);
}
