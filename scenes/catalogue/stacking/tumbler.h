// A slowly turning square drum, fed one small box per frame up to 800.
#pragma once

#include "scenes/scene_helpers.h"

// Hangs a hollow drum of four walls on a motorised hinge fixed to a static body, then drops boxes
// into it. The constructor builds the drum and its joint; Step then adds one box after each world
// step until m_droppedCount reaches the limit.
class Tumbler : public Test
{
public:
    enum
    {
        e_maxDropped = 800
    };

    Tumbler()
    {
        b2BodyDef groundDef;
        b2Body* ground = m_world->CreateBody(&groundDef);

        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        // A drum that fell asleep would stop turning, so it is kept awake.
        bd.allowSleep = false;
        bd.position.Set(0.0f, 10.0f);
        b2Body* drum = m_world->CreateBody(&bd);

        b2PolygonShape wall;
        // Walls are placed in drum coordinates, 10 from the centre and 1 thick, which leaves an
        // inner space 19 wide; they overlap at the corners.
        wall.SetAsBox(0.5f, 10.0f, b2Vec2(10.0f, 0.0f), 0.0f);
        drum->CreateFixture(&wall, 5.0f);
        wall.SetAsBox(0.5f, 10.0f, b2Vec2(-10.0f, 0.0f), 0.0f);
        drum->CreateFixture(&wall, 5.0f);
        wall.SetAsBox(10.0f, 0.5f, b2Vec2(0.0f, 10.0f), 0.0f);
        drum->CreateFixture(&wall, 5.0f);
        wall.SetAsBox(10.0f, 0.5f, b2Vec2(0.0f, -10.0f), 0.0f);
        drum->CreateFixture(&wall, 5.0f);

        b2RevoluteJointDef jd;
        jd.bodyA = ground;
        jd.bodyB = drum;
        // The ground body sits at the origin, so this is also the drum's world centre.
        jd.localAnchorA.Set(0.0f, 10.0f);
        jd.localAnchorB.Set(0.0f, 0.0f);
        jd.referenceAngle = 0.0f;
        // In radians per second: 9 degrees, or one turn in 40 seconds.
        jd.motorSpeed = 0.05f * b2_pi;
        jd.maxMotorTorque = 1e8f;
        jd.enableMotor = true;
        m_drumHinge = static_cast<b2RevoluteJoint*>(m_world->CreateJoint(&jd));

        m_droppedCount = 0;
    }

    // Runs every frame, paused or not, so boxes keep appearing while paused.
    void Step(Settings* settings) override
    {
        Test::Step(settings);

        if (m_droppedCount < e_maxDropped) {
            b2PolygonShape box;
            box.SetAsBox(0.125f, 0.125f);
            b2Body* body = CreateDynamicBody(m_world, b2Vec2(0.0f, 10.0f));
            body->CreateFixture(&box, 1.0f);
            ++m_droppedCount;
        }
    }

    static Test* Create() { return new Tumbler; }

    b2RevoluteJoint* m_drumHinge;
    int32 m_droppedCount;
};
