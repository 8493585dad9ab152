// Two boxes hang from a pulley of ratio 1.5; the text shows the rope length it keeps.
#pragma once

#include "scenes/scene_helpers.h"

class Pulleys : public Test
{
public:
    Pulleys()
    {
        const b2Vec2 wheelA(-10.0f, 30.0f), wheelB(10.0f, 30.0f);
        const float32 wheelRadius = 2.0f;

        // No floor: the ground only carries the two wheels.
        b2BodyDef bd;
        b2Body* ground = m_world->CreateBody(&bd);
        AddCircle(ground, wheelRadius, 0.0f, wheelA);
        AddCircle(ground, wheelRadius, 0.0f, wheelB);

        b2Body* boxA = CreateDynamicBody(m_world, b2Vec2(-10.0f, 16.0f));
        AddBox(boxA, 1.0f, 2.0f, 5.0f);
        b2Body* boxB = CreateDynamicBody(m_world, b2Vec2(10.0f, 16.0f));
        AddBox(boxB, 1.0f, 2.0f, 5.0f);

        // Each rope runs from its wheel's centre to the top of its box.
        b2PulleyJointDef pulleyDef;
        pulleyDef.Initialize(boxA, boxB, wheelA, wheelB, b2Vec2(-10.0f, 18.0f), b2Vec2(10.0f, 18.0f), 1.5f);
        m_pulley = static_cast<b2PulleyJoint*>(m_world->CreateJoint(&pulleyDef));
    }

    void Step(Settings* settings) override
    {
        Test::Step(settings);
        float32 ratio = m_pulley->GetRatio();
        float32 length = m_pulley->GetCurrentLengthA() + ratio * m_pulley->GetCurrentLengthB();
        m_debugDraw.DrawString(5, m_textLine, "L1 + %4.2f * L2 = %4.2f", ratio, length);
        m_textLine += 15;
    }

    // No keys.
    void Keyboard(unsigned char key) override { B2_NOT_USED(key); }

    static Test* Create() { return new Pulleys; }

    b2PulleyJoint* m_pulley;
};
