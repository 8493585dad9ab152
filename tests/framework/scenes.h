// Small scenes that show the framework's rules.
#pragma once

#include "framework/test.h"

#include <vector>

// A floor edge and one unit box (half size 0.5) whose bottom starts at y0.
class BoxOnFloor : public Test
{
public:
    explicit BoxOnFloor(float bottom = 0.0f)
    {
        b2BodyDef gd;
        ground = m_world->CreateBody(&gd);
        b2EdgeShape edge;
        edge.SetTwoSided(b2Vec2(-40.0f, 0.0f), b2Vec2(40.0f, 0.0f));
        ground->CreateFixture(&edge, 0.0f);

        box = AddBox(b2Vec2(0.0f, bottom + 0.5f), b2_dynamicBody);
    }

    b2Body* AddBox(const b2Vec2& position, b2BodyType type, float halfSize = 0.5f)
    {
        b2BodyDef bd;
        bd.type = type;
        bd.position = position;
        b2Body* body = m_world->CreateBody(&bd);
        b2PolygonShape shape;
        shape.SetAsBox(halfSize, halfSize);
        body->CreateFixture(&shape, 1.0f);
        return body;
    }

    void JointDestroyed(b2Joint* joint) override { destroyedJoints.push_back(joint); }

    b2Body* ground;
    b2Body* box;
    std::vector<b2Joint*> destroyedJoints;
};
