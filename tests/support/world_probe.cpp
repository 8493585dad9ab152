/*
 * Walks a Box2D world's linked lists to collect its objects, count them and record each body's
 * motion in a flat list of floats. CountsOf feeds both HasCounts and StateOf, and SameReading
 * turns two unequal states into a message that names what differs. The returned vectors hold plain
 * pointers to objects the world still owns, so they dangle once it destroys those objects.
 */
#include "tests/support/world_probe.h"

#include "tests/support/scene_driver.h"

#include <algorithm>

std::vector<b2Body*> BodiesInCreationOrder(b2World* world)
{
    std::vector<b2Body*> bodies;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        bodies.push_back(b);
    std::reverse(bodies.begin(), bodies.end());
    return bodies;
}

std::vector<b2Fixture*> FixturesInCreationOrder(b2Body* body)
{
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        fixtures.push_back(f);
    std::reverse(fixtures.begin(), fixtures.end());
    return fixtures;
}

std::vector<b2Joint*> JointsInCreationOrder(b2World* world)
{
    std::vector<b2Joint*> joints;
    for (b2Joint* j = world->GetJointList(); j; j = j->GetNext())
        joints.push_back(j);
    std::reverse(joints.begin(), joints.end());
    return joints;
}

int FixtureCount(const b2Body* body)
{
    int n = 0;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        ++n;
    return n;
}

std::ostream& operator<<(std::ostream& os, const WorldCounts& c)
{
    return os << c.bodies << " bodies, " << c.fixtures << " fixtures, " << c.joints << " joints";
}

WorldCounts CountsOf(b2World* world)
{
    return {world->GetBodyCount(), CountFixtures(world), world->GetJointCount()};
}

testing::AssertionResult HasCounts(b2World* world, int bodies, int fixtures, int joints)
{
    const WorldCounts counts = CountsOf(world);
    if (counts == WorldCounts{bodies, fixtures, joints})
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << counts << "; expected " << bodies << ", " << fixtures << " and " << joints;
}

namespace {

// Must match the number of values StateOf appends for a body, since SameReading divides by it to
// find the body.
const size_t k_valuesPerBody = 6;

} // namespace

WorldState StateOf(b2World* world)
{
    WorldState state{CountsOf(world), {}};
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        const b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
        state.motion.insert(state.motion.end(), {p.x, p.y, b->GetAngle(), v.x, v.y, b->GetAngularVelocity()});
    }
    return state;
}

testing::AssertionResult SameReading(const WorldState& before, const WorldState& now)
{
    if (now == before)
        return testing::AssertionSuccess();
    if (!(now.counts == before.counts))
        return testing::AssertionFailure() << now.counts << " where there were " << before.counts;
    // Equal counts mean equally long lists, and the states differ, so a differing value exists and
    // this search needs no bounds check. A NaN differs from itself and stops it as well.
    size_t i = 0;
    while (now.motion[i] == before.motion[i])
        ++i;
    // Index 14, for example, is body 14 / 6 = 2, whose values start at 12; the third of them, the
    // angle, differs.
    const size_t body = i / k_valuesPerBody, first = body * k_valuesPerBody;
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "body " << body << " in list order moved: (x, y, angle, vx, vy, spin) =";
    for (size_t k = first; k < first + k_valuesPerBody; ++k)
        failure << " " << now.motion[k];
    failure << " where it was";
    for (size_t k = first; k < first + k_valuesPerBody; ++k)
        failure << " " << before.motion[k];
    return failure;
}

LocalBounds PolygonBounds(const b2Fixture* fixture)
{
    const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
    // Starting from a real vertex rather than zero keeps the origin out of the bounds of a polygon
    // that lies away from it.
    LocalBounds bounds{polygon->m_vertices[0], polygon->m_vertices[0]};
    for (int32 i = 1; i < polygon->m_count; ++i) {
        bounds.lower = b2Min(bounds.lower, polygon->m_vertices[i]);
        bounds.upper = b2Max(bounds.upper, polygon->m_vertices[i]);
    }
    return bounds;
}
