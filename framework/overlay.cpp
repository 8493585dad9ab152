// The diagnostics part of Test: recorded contact points, statistics and the
// solver profile.
#include "framework/test.h"

#include <cstring>

namespace {

// Whether the old manifold had a point of the same contact feature: the new
// point persists, or else it was added (the half of b2GetPointStates the
// recorded points keep).
b2PointState NewPointState(const b2Manifold& oldManifold, uint32 key)
{
    // Points are matched by feature key and not by index, so one that moved from slot 1 to slot 0
    // still counts as persisting. An old manifold without points makes every point new.
    for (int32 j = 0; j < oldManifold.pointCount; ++j)
        if (oldManifold.points[j].id.key == key)
            return b2_persistState;
    return b2_addState;
}

// The world points and normal of a touching manifold, computed as
// b2WorldManifold::Initialize computes them, without the separations the
// recorded points do not keep. This runs for every touching contact of every
// step, so it is the framework's largest share of a step.
struct WorldContact
{
    b2Vec2 normal;
    b2Vec2 points[b2_maxManifoldPoints];
};

// Needs a manifold with at least one point, since the circle case reads points[0] without looking
// at pointCount. Only the entries of world.points below pointCount are filled, so the caller must
// not read further.
WorldContact WorldPoints(const b2Manifold& manifold, const b2Transform& xfA, float radiusA,
                         const b2Transform& xfB, float radiusB)
{
    WorldContact world;
    switch (manifold.type) {
    case b2Manifold::e_circles: {
        // This normal stays in use when the two centres practically coincide, where their
        // difference gives no usable direction to normalize.
        world.normal.Set(1.0f, 0.0f);
        const b2Vec2 pointA = b2Mul(xfA, manifold.localPoint);
        const b2Vec2 pointB = b2Mul(xfB, manifold.points[0].localPoint);
        if (b2DistanceSquared(pointA, pointB) > b2_epsilon * b2_epsilon) {
            world.normal = pointB - pointA;
            world.normal.Normalize();
        }
        // Each centre is moved to its circle's surface along the normal, and the contact point is
        // halfway between. With centres at x = 0 and x = 1.5 and both radii 1, cA is at 1, cB at
        // 0.5 and the point at 0.75.
        const b2Vec2 cA = pointA + radiusA * world.normal;
        const b2Vec2 cB = pointB - radiusB * world.normal;
        world.points[0] = 0.5f * (cA + cB);
        break;
    }
    case b2Manifold::e_faceA: {
        world.normal = b2Mul(xfA.q, manifold.localNormal);
        const b2Vec2 planePoint = b2Mul(xfA, manifold.localPoint);
        for (int32 i = 0; i < manifold.pointCount; ++i) {
            const b2Vec2 clipPoint = b2Mul(xfB, manifold.points[i].localPoint);
            // The dot product is the clip point's signed distance from A's face, so cA ends up
            // exactly radiusA above that face. With the face at y = 0, normal (0, 1), both radii
            // 0.01 and a clip point at y = -0.02, cA is at 0.01, cB at -0.03 and the point at
            // -0.01.
            const b2Vec2 cA = clipPoint + (radiusA - b2Dot(clipPoint - planePoint, world.normal)) * world.normal;
            const b2Vec2 cB = clipPoint - radiusB * world.normal;
            world.points[i] = 0.5f * (cA + cB);
        }
        break;
    }
    case b2Manifold::e_faceB: {
        // The roles are swapped here: B owns the face, A supplies the clip points, and this normal
        // points out of B. The formulas below rely on that direction, so the flip has to wait
        // until the loop is done.
        const b2Vec2 normal = b2Mul(xfB.q, manifold.localNormal);
        const b2Vec2 planePoint = b2Mul(xfB, manifold.localPoint);
        for (int32 i = 0; i < manifold.pointCount; ++i) {
            const b2Vec2 clipPoint = b2Mul(xfA, manifold.points[i].localPoint);
            const b2Vec2 cB = clipPoint + (radiusB - b2Dot(clipPoint - planePoint, normal)) * normal;
            const b2Vec2 cA = clipPoint - radiusA * normal;
            world.points[i] = 0.5f * (cA + cB);
        }
        world.normal = -normal; // from A to B
        break;
    }
    }
    return world;
}

} // namespace

// The world calls this from inside its step, once the contact's manifold is updated and before it
// is solved. Entries are appended to m_points, which Step has emptied by setting m_pointCount to
// zero just before.
void Test::PreSolve(b2Contact* contact, const b2Manifold* oldManifold)
{
    const b2Manifold& manifold = *contact->GetManifold();
    // Leaving here spares the transform work for contacts that do not touch or can no longer be
    // stored. Once the array is full, further contacts of the step are dropped.
    if (manifold.pointCount == 0 || m_pointCount == k_maxContactPoints)
        return;

    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    const WorldContact world =
        WorldPoints(manifold, fixtureA->GetBody()->GetTransform(), fixtureA->GetShape()->m_radius,
                    fixtureB->GetBody()->GetTransform(), fixtureB->GetShape()->m_radius);

    // The manifold may hold more points than there is room for: with one free slot and two points,
    // only the first is kept, and the array is never overrun.
    const int32 count = b2Min(manifold.pointCount, k_maxContactPoints - m_pointCount);
    for (int32 i = 0; i < count; ++i) {
        ContactPoint* cp = m_points + m_pointCount + i;
        // The fixtures are kept as bare pointers, so an entry must not be followed after its
        // fixture has been destroyed.
        cp->fixtureA = fixtureA;
        cp->fixtureB = fixtureB;
        cp->position = world.points[i];
        cp->normal = world.normal;
        cp->state = NewPointState(*oldManifold, manifold.points[i].id.key);
        // As the solver has not run yet, these are the impulses the manifold carries into the
        // solve, not its outcome.
        cp->normalImpulse = manifold.points[i].normalImpulse;
        cp->tangentImpulse = manifold.points[i].tangentImpulse;
    }
    m_pointCount += count;
}

void Test::DrawStatistics()
{
    m_debugDraw.DrawString(5, m_textLine, "bodies/contacts/joints = %d/%d/%d",
                           m_world->GetBodyCount(), m_world->GetContactCount(), m_world->GetJointCount());
    // m_textLine is the cursor shared by all of the text lines here; moving it on after each line
    // keeps the next one from being drawn over it.
    m_textLine += 15;

    m_debugDraw.DrawString(5, m_textLine, "proxies/height/balance/quality = %d/%d/%d/%g",
                           m_world->GetProxyCount(), m_world->GetTreeHeight(), m_world->GetTreeBalance(),
                           double(m_world->GetTreeQuality()));
    m_textLine += 15;
}

void Test::UpdateProfile(const b2Profile& p)
{
    // b2Profile is eight floats: walked as one array, the maxima and totals
    // are kept four fields at a time.
    const int fields = 8;
    // Guards the copies below: if a field were added or removed, the build would stop instead of
    // copying the wrong number of bytes.
    static_assert(sizeof(b2Profile) == fields * sizeof(float), "b2Profile is eight floats");
    float now[fields], maxima[fields], totals[fields];
    // Copying with memcpy gives an array view of the fields without breaking the aliasing rules,
    // as reading the struct through an array pointer could.
    memcpy(now, &p, sizeof now);
    memcpy(maxima, &m_maxProfile, sizeof maxima);
    memcpy(totals, &m_totalProfile, sizeof totals);
    for (int i = 0; i < fields; ++i) {
        maxima[i] = b2Max(maxima[i], now[i]);
        totals[i] += now[i];
    }
    memcpy(&m_maxProfile, maxima, sizeof maxima);
    memcpy(&m_totalProfile, totals, sizeof totals);
}

void Test::DrawProfile(const b2Profile& p)
{
    // Starts at zero so that the averages read 0 before any step has been counted, and the
    // division below never sees a zero count.
    b2Profile aveProfile = {};
    if (m_stepCount > 0) {
        float32 scale = 1.0f / m_stepCount;
        aveProfile.step = scale * m_totalProfile.step;
        aveProfile.collide = scale * m_totalProfile.collide;
        aveProfile.solve = scale * m_totalProfile.solve;
        aveProfile.solveInit = scale * m_totalProfile.solveInit;
        aveProfile.solveVelocity = scale * m_totalProfile.solveVelocity;
        aveProfile.solvePosition = scale * m_totalProfile.solvePosition;
        aveProfile.solveTOI = scale * m_totalProfile.solveTOI;
        aveProfile.broadphase = scale * m_totalProfile.broadphase;
    }

    struct Line
    {
        const char* format;
        float current, average, maximum;
    };
    // The format reaches DrawString through a variable, so the compiler cannot check it. Every row
    // must therefore keep exactly three floating-point conversions, in the order current, average,
    // maximum.
    const Line lines[] = {
        {"step [ave] (max) = %5.2f [%6.2f] (%6.2f)", p.step, aveProfile.step, m_maxProfile.step},
        {"collide [ave] (max) = %5.2f [%6.2f] (%6.2f)", p.collide, aveProfile.collide, m_maxProfile.collide},
        {"solve [ave] (max) = %5.2f [%6.2f] (%6.2f)", p.solve, aveProfile.solve, m_maxProfile.solve},
        {"solve init [ave] (max) = %5.2f [%6.2f] (%6.2f)", p.solveInit, aveProfile.solveInit, m_maxProfile.solveInit},
        {"solve velocity [ave] (max) = %5.2f [%6.2f] (%6.2f)", p.solveVelocity, aveProfile.solveVelocity,
         m_maxProfile.solveVelocity},
        {"solve position [ave] (max) = %5.2f [%6.2f] (%6.2f)", p.solvePosition, aveProfile.solvePosition,
         m_maxProfile.solvePosition},
        {"solveTOI [ave] (max) = %5.2f [%6.2f] (%6.2f)", p.solveTOI, aveProfile.solveTOI, m_maxProfile.solveTOI},
        {"broad-phase [ave] (max) = %5.2f [%6.2f] (%6.2f)", p.broadphase, aveProfile.broadphase,
         m_maxProfile.broadphase},
    };
    for (const Line& line : lines) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        m_debugDraw.DrawString(5, m_textLine, line.format, double(line.current), double(line.average),
                               double(line.maximum));
#pragma GCC diagnostic pop
        m_textLine += 15;
    }
}

// Draws what PreSolve recorded during the latest world step, so it has to run after that step and
// before the next one resets the count.
void Test::DrawContactPoints(const Settings* settings)
{
    const float32 axisScale = 0.3f;
    const float32 impulseScale = 0.1f;

    for (int32 i = 0; i < m_pointCount; ++i) {
        const ContactPoint* point = m_points + i;

        // Size and colour tell the states apart: a new point is large and green, a persisting one
        // small and blue.
        if (point->state == b2_addState)
            m_debugDraw.DrawPoint(point->position, 10.0f, b2Color(0.3f, 0.95f, 0.3f));
        else if (point->state == b2_persistState)
            m_debugDraw.DrawPoint(point->position, 5.0f, b2Color(0.3f, 0.3f, 0.95f));

        // Normals take precedence: with both options on, the normal impulses are not drawn, as
        // both lines would start at the same point and run along the same normal.
        if (settings->drawContactNormals == 1) {
            b2Vec2 p2 = point->position + axisScale * point->normal;
            m_debugDraw.DrawSegment(point->position, p2, b2Color(0.9f, 0.9f, 0.9f));
        } else if (settings->drawContactImpulses == 1) {
            // The line's length follows the impulse: 5 gives 0.5 world units, and zero gives a
            // segment without length.
            b2Vec2 p2 = point->position + impulseScale * point->normalImpulse * point->normal;
            m_debugDraw.DrawSegment(point->position, p2, b2Color(0.9f, 0.9f, 0.3f));
        }

        if (settings->drawFrictionImpulses == 1) {
            // Crossing with 1 turns the normal a quarter turn clockwise, so (0, 1) becomes (1, 0).
            // A negative tangent impulse then draws the line to the other side.
            b2Vec2 tangent = b2Cross(point->normal, 1.0f);
            b2Vec2 p2 = point->position + impulseScale * point->tangentImpulse * tangent;
            m_debugDraw.DrawSegment(point->position, p2, b2Color(0.9f, 0.9f, 0.3f));
        }
    }
}
