// A spinning plank dropped at 100 m/s onto a thin ground, caught by
// continuous collision; the library's collision counters keep adding up.
#pragma once

#include "scenes/catalogue/continuous/continuous_helpers.h"

class ContinuousTest : public Test
{
public:
    ContinuousTest()
    {
        CreateGroundWithPost(m_world);

        m_plank = CreateDynamicBody(m_world, b2Vec2(0.0f, 20.0f));
        b2PolygonShape plank;
        plank.SetAsBox(2.0f, 0.1f);
        m_plank->CreateFixture(&plank, 1.0f);

        m_spinRate = RandomInRange(-50.0f, 50.0f);
        m_plank->SetLinearVelocity(b2Vec2(0.0f, -100.0f));
        m_plank->SetAngularVelocity(m_spinRate);
    }

    void Step(Settings* settings) override
    {
        Test::Step(settings);
        DrawCollisionCounters(m_debugDraw, m_textLine);
    }

    static Test* Create() { return new ContinuousTest; }

    b2Body* m_plank;
    float32 m_spinRate;
};
