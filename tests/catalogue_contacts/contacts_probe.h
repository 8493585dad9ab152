// Reading the worlds of the contact handling scenes.
#pragma once

#include "tests/support/fixture_checks.h"
#include "tests/support/frames.h"
#include "tests/support/scene_cast.h"
#include "tests/support/scene_random.h"
#include "tests/support/world_probe.h"

#include <gtest/gtest.h>

#include <vector>

inline bool HasBody(b2World* world, const b2Body* body)
{
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        if (b == body)
            return true;
    return false;
}

// True when the world holds a touching contact between the two fixtures.
inline bool AreTouching(b2World* world, const b2Fixture* a, const b2Fixture* b)
{
    for (b2Contact* c = world->GetContactList(); c; c = c->GetNext()) {
        bool pair = (c->GetFixtureA() == a && c->GetFixtureB() == b) ||
                    (c->GetFixtureA() == b && c->GetFixtureB() == a);
        if (pair && c->IsTouching())
            return true;
    }
    return false;
}

// A polygon fixture whose vertices (in body coordinates) are exactly these,
// in any order: the library stores a hull starting where it chooses.
inline void ExpectPolygon(const b2Fixture* fixture, const std::vector<b2Vec2>& vertices)
{
    ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
    const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
    ASSERT_EQ(polygon->m_count, int32(vertices.size()));
    for (const b2Vec2& v : vertices) {
        bool found = false;
        for (int32 i = 0; i < polygon->m_count; ++i)
            found = found || (polygon->m_vertices[i].x == v.x && polygon->m_vertices[i].y == v.y);
        EXPECT_TRUE(found) << "no vertex at (" << v.x << ", " << v.y << ")";
    }
}

inline void ExpectBox(const b2Fixture* fixture, float32 hx, float32 hy)
{
    ExpectPolygon(fixture, {b2Vec2(-hx, -hy), b2Vec2(hx, -hy), b2Vec2(hx, hy), b2Vec2(-hx, hy)});
}

// A body as a default body definition of this type makes it at (x, y).
inline void ExpectFreshBody(const b2Body* body, b2BodyType type, float32 x, float32 y)
{
    EXPECT_EQ(body->GetType(), type);
    ExpectVec(body->GetPosition(), x, y, "body position");
    EXPECT_EQ(body->GetAngle(), 0.0f);
    EXPECT_EQ(body->IsAwake(), type != b2_staticBody) << "static bodies never wake";
    EXPECT_TRUE(body->IsEnabled());
    EXPECT_EQ(body->GetGravityScale(), 1.0f);
}

