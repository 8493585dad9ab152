// Read-only views of a built world for the stacking scene tests.
#pragma once

#include "physics/compat.h"

#include <algorithm>
#include <vector>

// Bodies in the order they were created (the world lists the newest first).
inline std::vector<b2Body*> BodiesInCreationOrder(b2World* world)
{
    std::vector<b2Body*> bodies;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        bodies.push_back(b);
    std::reverse(bodies.begin(), bodies.end());
    return bodies;
}

// A body's fixtures in the order they were created.
inline std::vector<b2Fixture*> FixturesInCreationOrder(b2Body* body)
{
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        fixtures.push_back(f);
    std::reverse(fixtures.begin(), fixtures.end());
    return fixtures;
}

// Bounds of a polygon fixture's vertices in body coordinates.
struct LocalBounds
{
    b2Vec2 lower;
    b2Vec2 upper;
    b2Vec2 Centre() const { return 0.5f * (lower + upper); }
    b2Vec2 HalfSize() const { return 0.5f * (upper - lower); }
};

inline LocalBounds PolygonBounds(const b2Fixture* fixture)
{
    const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
    LocalBounds bounds{polygon->m_vertices[0], polygon->m_vertices[0]};
    for (int32 i = 1; i < polygon->m_count; ++i) {
        bounds.lower = b2Min(bounds.lower, polygon->m_vertices[i]);
        bounds.upper = b2Max(bounds.upper, polygon->m_vertices[i]);
    }
    return bounds;
}

inline const b2EdgeShape* EdgeOf(const b2Fixture* fixture)
{
    return static_cast<const b2EdgeShape*>(fixture->GetShape());
}

inline float32 RadiusOf(const b2Fixture* fixture)
{
    return fixture->GetShape()->m_radius;
}
