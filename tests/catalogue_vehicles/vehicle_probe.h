// Read-only views of the vehicle scenes' worlds and frames, for their tests.
#pragma once

#include "tests/support/frames.h"
#include "tests/support/scene_cast.h"
#include "tests/support/scene_driver.h"
#include "tests/support/scene_text.h"
#include "tests/support/world_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

inline std::vector<b2Joint*> JointsOfType(b2World* world, b2JointType type)
{
    std::vector<b2Joint*> joints;
    for (b2Joint* j : JointsInCreationOrder(world))
        if (j->GetType() == type)
            joints.push_back(j);
    return joints;
}

// The screen lines of one frame below the title, which the frame draws last.
inline std::vector<std::string> FrameLines(Test* scene, Settings& settings, const char* title)
{
    DrawLog log;
    RunFrame(scene, settings, &log, title);
    return LinesBelowTitle(log, title);
}

// Polygon vertices in body coordinates, sorted, so shapes can be compared
// whatever vertex the hull starts from.
inline std::vector<std::pair<float, float>> SortedVertices(const b2Fixture* fixture)
{
    const b2PolygonShape* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
    std::vector<std::pair<float, float>> vertices;
    for (int32 i = 0; i < polygon->m_count; ++i)
        vertices.emplace_back(polygon->m_vertices[i].x, polygon->m_vertices[i].y);
    std::sort(vertices.begin(), vertices.end());
    return vertices;
}

inline std::vector<std::pair<float, float>> Sorted(std::vector<b2Vec2> points)
{
    std::vector<std::pair<float, float>> vertices;
    for (const b2Vec2& p : points)
        vertices.emplace_back(p.x, p.y);
    std::sort(vertices.begin(), vertices.end());
    return vertices;
}

// Everything a key could change in a scene's world: bodies' types and
// motion, and the joints' motors and springs.
inline std::vector<float> Fingerprint(b2World* world)
{
    std::vector<float> values;
    for (b2Body* b : BodiesInCreationOrder(world)) {
        values.insert(values.end(), {float(b->GetType()), b->GetPosition().x, b->GetPosition().y, b->GetAngle(),
                                     b->GetLinearVelocity().x, b->GetLinearVelocity().y, b->GetAngularVelocity(),
                                     float(b->IsAwake())});
    }
    for (b2Joint* j : JointsInCreationOrder(world)) {
        switch (j->GetType()) {
        case e_revoluteJoint: {
            b2RevoluteJoint* r = static_cast<b2RevoluteJoint*>(j);
            values.insert(values.end(), {float(r->IsMotorEnabled()), r->GetMotorSpeed()});
            break;
        }
        case e_prismaticJoint: {
            b2PrismaticJoint* p = static_cast<b2PrismaticJoint*>(j);
            values.insert(values.end(), {float(p->IsMotorEnabled()), p->GetMotorSpeed()});
            break;
        }
        case e_wheelJoint: {
            b2WheelJoint* w = static_cast<b2WheelJoint*>(j);
            values.insert(values.end(),
                          {float(w->IsMotorEnabled()), w->GetMotorSpeed(), w->GetStiffness(), w->GetDamping()});
            break;
        }
        default: break;
        }
    }
    return values;
}
