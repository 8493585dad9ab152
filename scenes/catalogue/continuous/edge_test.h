// A circle and a box resting on a ground of six edges joined by ghost
// vertices, so nothing catches on the joints between them.
#pragma once

#include "physics/two_sided.h"
#include "scenes/scene_helpers.h"

class EdgeTest : public Test
{
public:
    enum
    {
        e_pointCount = 7,
        e_edgeCount = e_pointCount - 1,
    };

    EdgeTest()
    {
        const b2Vec2 points[e_pointCount] = {
            b2Vec2(-10.0f, 0.0f), b2Vec2(-7.0f, -2.0f), b2Vec2(-4.0f, 0.0f), b2Vec2(0.0f, 0.0f),
            b2Vec2(4.0f, 0.0f),   b2Vec2(7.0f, 2.0f),   b2Vec2(10.0f, 0.0f),
        };

        b2BodyDef bd;
        b2Body* ground = m_world->CreateBody(&bd);
        // Each edge knows its neighbours' far ends as ghost vertices. A
        // ghosted edge is one-sided in this library; the two-sided fixture
        // keeps the ground solid from above and from below, smooth on both.
        b2FixtureDef fd;
        for (int32 i = 0; i < e_edgeCount; ++i) {
            compat::Edge23 edge;
            edge.ghosts.hasPrevious = i > 0;
            edge.ghosts.hasNext = i + 2 < e_pointCount;
            edge.vertex0 = edge.ghosts.hasPrevious ? points[i - 1] : b2Vec2(0.0f, 0.0f);
            edge.vertex1 = points[i];
            edge.vertex2 = points[i + 1];
            edge.vertex3 = edge.ghosts.hasNext ? points[i + 2] : b2Vec2(0.0f, 0.0f);
            compat::CreateEdgeFixture(ground, fd, edge);
        }

        b2BodyDef circleDef;
        circleDef.type = b2_dynamicBody;
        circleDef.position.Set(-0.5f, 0.6f);
        circleDef.allowSleep = false;
        b2Body* circleBody = m_world->CreateBody(&circleDef);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        circleBody->CreateFixture(&circle, 1.0f);

        b2BodyDef boxDef;
        boxDef.type = b2_dynamicBody;
        boxDef.position.Set(1.0f, 0.6f);
        boxDef.allowSleep = false;
        b2Body* boxBody = m_world->CreateBody(&boxDef);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        boxBody->CreateFixture(&box, 1.0f);
    }

    static Test* Create() { return new EdgeTest; }
};
