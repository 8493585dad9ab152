// Read-only views of a built world: its objects in creation order, their
// counts, the shapes of its fixtures, and a reading of every body's motion
// to compare two worlds by.
#pragma once

#include "physics/compat.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// The world lists the newest object first; these give creation order.
std::vector<b2Body*> BodiesInCreationOrder(b2World* world);
std::vector<b2Fixture*> FixturesInCreationOrder(b2Body* body);
std::vector<b2Joint*> JointsInCreationOrder(b2World* world);

int FixtureCount(const b2Body* body);

struct WorldCounts
{
    int bodies, fixtures, joints;
    bool operator==(const WorldCounts& o) const
    {
        return bodies == o.bodies && fixtures == o.fixtures && joints == o.joints;
    }
};

std::ostream& operator<<(std::ostream& os, const WorldCounts& c);

WorldCounts CountsOf(b2World* world);

// Checked with ASSERT_TRUE where a test goes on to index the objects it
// counted.
testing::AssertionResult HasCounts(b2World* world, int bodies, int fixtures, int joints);

inline void ExpectCounts(b2World* world, int bodies, int fixtures, int joints)
{
    EXPECT_TRUE(HasCounts(world, bodies, fixtures, joints));
}

// The counts, and where every body is and how it moves (position, angle,
// velocity, spin, in the world's list order). Two worlds with equal states
// hold the same objects in exactly the same places and motions.
struct WorldState
{
    WorldCounts counts;
    std::vector<float32> motion;
    bool operator==(const WorldState& o) const { return counts == o.counts && motion == o.motion; }
};

WorldState StateOf(b2World* world);

// Names the counts or the first body that differ.
testing::AssertionResult SameReading(const WorldState& before, const WorldState& now);

// Bounds of a polygon fixture's vertices in body coordinates.
struct LocalBounds
{
    b2Vec2 lower;
    b2Vec2 upper;
    b2Vec2 Centre() const { return 0.5f * (lower + upper); }
    b2Vec2 HalfSize() const { return 0.5f * (upper - lower); }
};

LocalBounds PolygonBounds(const b2Fixture* fixture);

inline const b2EdgeShape* EdgeOf(const b2Fixture* fixture)
{
    return static_cast<const b2EdgeShape*>(fixture->GetShape());
}

inline float32 RadiusOf(const b2Fixture* fixture)
{
    return fixture->GetShape()->m_radius;
}
