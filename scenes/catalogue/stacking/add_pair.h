// A heavy fast box flies into a weightless cloud of 400 tiny circles and
// creates many contact pairs at once.
#pragma once

#include "scenes/scene_helpers.h"

class AddPair : public Test
{
public:
    enum
    {
        e_circleCount = 400
    };

    AddPair()
    {
        m_world->SetGravity(b2Vec2(0.0f, 0.0f));

        b2CircleShape circle;
        circle.m_radius = 0.1f;
        for (int32 i = 0; i < e_circleCount; ++i) {
            // Two statements, so y takes the first random number and x the second.
            float32 y = RandomInRange(4.0f, 6.0f);
            float32 x = RandomInRange(-6.0f, 0.0f);
            b2Body* body = CreateDynamicBody(m_world, b2Vec2(x, y));
            body->CreateFixture(&circle, 0.01f);
        }

        b2PolygonShape box;
        box.SetAsBox(1.5f, 1.5f);
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(-40.0f, 5.0f);
        bd.bullet = true;
        b2Body* body = m_world->CreateBody(&bd);
        body->CreateFixture(&box, 1.0f);
        body->SetLinearVelocity(b2Vec2(150.0f, 0.0f));
    }

    static Test* Create() { return new AddPair; }
};
