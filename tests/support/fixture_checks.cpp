/*
 * Compares vectors and the type, position and shape of fixtures, reporting mismatches through
 * gtest. The shape checks first assert the shape type, then cast and read its fields, and compare
 * points through ExpectVec. Plain expectations let a check go on and report further mismatches,
 * while an ASSERT leaves just the helper, so the calling test carries on.
 */
#include "tests/support/fixture_checks.h"

#include "tests/support/world_probe.h"

void ExpectVec(const b2Vec2& actual, float32 x, float32 y, const std::string& what)
{
    EXPECT_FLOAT_EQ(actual.x, x) << what;
    EXPECT_FLOAT_EQ(actual.y, y) << what;
}

void ExpectVec(const b2Vec2& actual, const b2Vec2& expected, const std::string& what)
{
    ExpectVec(actual, expected.x, expected.y, what);
}

void ExpectNear(const b2Vec2& actual, const b2Vec2& expected, float32 tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

const b2Fixture* OnlyFixture(const b2Body* body)
{
    const b2Fixture* fixture = body->GetFixtureList();
    EXPECT_NE(fixture, nullptr);
    // The expectation above does not return, so the null test keeps an empty body's list from
    // being dereferenced here.
    EXPECT_EQ(fixture ? fixture->GetNext() : nullptr, nullptr) << "one fixture expected";
    return fixture;
}

b2Fixture* OnlyFixture(b2Body* body)
{
    // The cast to const picks the other overload; without it this function would call itself
    // forever. Dropping const again is sound because the caller passed a mutable body.
    return const_cast<b2Fixture*>(OnlyFixture(static_cast<const b2Body*>(body)));
}

void ExpectStaticAt(const b2Body* body, b2Vec2 position, float32 angle)
{
    EXPECT_EQ(body->GetType(), b2_staticBody);
    ExpectVec(body->GetPosition(), position, "static body position");
    EXPECT_FLOAT_EQ(body->GetAngle(), angle);
}

void ExpectTwoSidedEdge(const b2Fixture* fixture, b2Vec2 v1, b2Vec2 v2)
{
    ASSERT_EQ(fixture->GetType(), b2Shape::e_edge);
    const b2EdgeShape* edge = EdgeOf(fixture);
    ExpectVec(edge->m_vertex1, v1, "edge start");
    ExpectVec(edge->m_vertex2, v2, "edge end");
    EXPECT_FALSE(edge->m_oneSided) << "edges stop bodies from both sides";
    EXPECT_EQ(fixture->GetDensity(), 0.0f);
}

void ExpectCircle(const b2Fixture* fixture, float32 radius, b2Vec2 centre)
{
    ASSERT_EQ(fixture->GetType(), b2Shape::e_circle);
    EXPECT_FLOAT_EQ(RadiusOf(fixture), radius);
    ExpectVec(static_cast<const b2CircleShape*>(fixture->GetShape())->m_p, centre, "circle centre");
}

void ExpectAxisBox(const b2Fixture* fixture, float32 hx, float32 hy, b2Vec2 centre)
{
    ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
    ASSERT_EQ(static_cast<const b2PolygonShape*>(fixture->GetShape())->m_count, 4);
    // For corners (-1, -0.5) and (3, 0.5) the bounds give half size (2, 0.5) and centre (1, 0).
    LocalBounds bounds = PolygonBounds(fixture);
    ExpectVec(bounds.HalfSize(), hx, hy, "box half size");
    ExpectVec(bounds.Centre(), centre, "box centre");
}
