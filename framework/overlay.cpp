// The diagnostics part of Test: recorded contact points, statistics and the
// solver profile.
#include "framework/test.h"

#include <cstring>

namespace {

// The state of each point of the new manifold: persisting when the old one
// had a point of the same contact feature, added otherwise (the second half
// of b2GetPointStates, the only half recorded).
void NewPointStates(const b2Manifold* oldManifold, const b2Manifold* manifold,
                    b2PointState states[b2_maxManifoldPoints])
{
    for (int32 i = 0; i < manifold->pointCount; ++i) {
        const uint32 key = manifold->points[i].id.key;
        states[i] = b2_addState;
        for (int32 j = 0; j < oldManifold->pointCount; ++j) {
            if (oldManifold->points[j].id.key == key) {
                states[i] = b2_persistState;
                break;
            }
        }
    }
}

} // namespace

void Test::PreSolve(b2Contact* contact, const b2Manifold* oldManifold)
{
    const b2Manifold* manifold = contact->GetManifold();
    if (manifold->pointCount == 0 || m_pointCount == k_maxContactPoints)
        return;

    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();

    b2PointState states[b2_maxManifoldPoints];
    NewPointStates(oldManifold, manifold, states);

    b2WorldManifold worldManifold;
    contact->GetWorldManifold(&worldManifold);

    for (int32 i = 0; i < manifold->pointCount && m_pointCount < k_maxContactPoints; ++i) {
        ContactPoint* cp = m_points + m_pointCount;
        cp->fixtureA = fixtureA;
        cp->fixtureB = fixtureB;
        cp->position = worldManifold.points[i];
        cp->normal = worldManifold.normal;
        cp->state = states[i];
        cp->normalImpulse = manifold->points[i].normalImpulse;
        cp->tangentImpulse = manifold->points[i].tangentImpulse;
        ++m_pointCount;
    }
}

void Test::DrawStatistics()
{
    m_debugDraw.DrawString(5, m_textLine, "bodies/contacts/joints = %d/%d/%d",
                           m_world->GetBodyCount(), m_world->GetContactCount(), m_world->GetJointCount());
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
    static_assert(sizeof(b2Profile) == fields * sizeof(float), "b2Profile is eight floats");
    float now[fields], maxima[fields], totals[fields];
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

void Test::DrawContactPoints(const Settings* settings)
{
    const float32 axisScale = 0.3f;
    const float32 impulseScale = 0.1f;

    for (int32 i = 0; i < m_pointCount; ++i) {
        const ContactPoint* point = m_points + i;

        if (point->state == b2_addState)
            m_debugDraw.DrawPoint(point->position, 10.0f, b2Color(0.3f, 0.95f, 0.3f));
        else if (point->state == b2_persistState)
            m_debugDraw.DrawPoint(point->position, 5.0f, b2Color(0.3f, 0.3f, 0.95f));

        if (settings->drawContactNormals == 1) {
            b2Vec2 p2 = point->position + axisScale * point->normal;
            m_debugDraw.DrawSegment(point->position, p2, b2Color(0.9f, 0.9f, 0.9f));
        } else if (settings->drawContactImpulses == 1) {
            b2Vec2 p2 = point->position + impulseScale * point->normalImpulse * point->normal;
            m_debugDraw.DrawSegment(point->position, p2, b2Color(0.9f, 0.9f, 0.3f));
        }

        if (settings->drawFrictionImpulses == 1) {
            b2Vec2 tangent = b2Cross(point->normal, 1.0f);
            b2Vec2 p2 = point->position + impulseScale * point->tangentImpulse * tangent;
            m_debugDraw.DrawSegment(point->position, p2, b2Color(0.9f, 0.9f, 0.3f));
        }
    }
}
