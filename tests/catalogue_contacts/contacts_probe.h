// Building, stepping and reading the worlds of the contact handling scenes.
#pragma once

#include "tests/support/scene_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

// The registry scene with this title as its own class; null, with a test
// failure, when the title is missing or built by another class.
template <class Scene>
std::unique_ptr<Scene> BuildScene(const char* title)
{
    std::unique_ptr<Scene> scene = CreateSceneAs<Scene>(title);
    EXPECT_NE(scene, nullptr) << title << " is not built by the expected class";
    return scene;
}

inline void RunFrames(Test* scene, Settings& settings, int frames)
{
    for (int i = 0; i < frames; ++i)
        RunFrame(scene, settings);
}

// Bodies in the order they were created (the world lists the newest first).
inline std::vector<b2Body*> BodiesInCreationOrder(b2World* world)
{
    std::vector<b2Body*> bodies;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        bodies.push_back(b);
    std::reverse(bodies.begin(), bodies.end());
    return bodies;
}

inline std::vector<b2Fixture*> FixturesInCreationOrder(b2Body* body)
{
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        fixtures.push_back(f);
    std::reverse(fixtures.begin(), fixtures.end());
    return fixtures;
}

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

inline void ExpectVec(const b2Vec2& actual, float32 x, float32 y, const char* what)
{
    EXPECT_FLOAT_EQ(actual.x, x) << what;
    EXPECT_FLOAT_EQ(actual.y, y) << what;
}

// A two-sided edge fixture from v1 to v2 with density 0.
inline void ExpectEdge(const b2Fixture* fixture, b2Vec2 v1, b2Vec2 v2)
{
    ASSERT_EQ(fixture->GetType(), b2Shape::e_edge);
    const b2EdgeShape* edge = static_cast<const b2EdgeShape*>(fixture->GetShape());
    ExpectVec(edge->m_vertex1, v1.x, v1.y, "edge start");
    ExpectVec(edge->m_vertex2, v2.x, v2.y, "edge end");
    EXPECT_FALSE(edge->m_oneSided) << "floors stop bodies from both sides";
    EXPECT_EQ(fixture->GetDensity(), 0.0f);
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

inline void ExpectCircle(const b2Fixture* fixture, float32 radius, b2Vec2 centre = b2Vec2(0.0f, 0.0f))
{
    ASSERT_EQ(fixture->GetType(), b2Shape::e_circle);
    const b2CircleShape* circle = static_cast<const b2CircleShape*>(fixture->GetShape());
    EXPECT_FLOAT_EQ(circle->m_radius, radius);
    ExpectVec(circle->m_p, centre.x, centre.y, "circle centre");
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

inline int FixtureCount(const b2Body* body)
{
    int n = 0;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        ++n;
    return n;
}

// The C library's rand() turned into a unit float, as the scenes do it.
inline float32 UnitFromRand(int r)
{
    return float32(r & 0x7FFF) / 32767.0f;
}

// A scene title reduced to letters and digits, for parameterised test names.
inline std::string TestNameOf(const char* title)
{
    std::string name;
    for (const char* c = title; *c; ++c)
        if (isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
}
