// A heavy bullet fired down at a thin plank once a second, with the
// library's distance and time-of-impact counters for each shot.
#pragma once

#include "scenes/catalogue/continuous/continuous_helpers.h"

class BulletTest : public Test
{
public:
    // Steps between two shots.
    static const int32 k_relaunchPeriod = 60;

    BulletTest()
    {
        CreateGroundWithPost(m_world);

        m_plank = CreateDynamicBody(m_world, b2Vec2(0.0f, 4.0f));
        b2PolygonShape plank;
        plank.SetAsBox(2.0f, 0.1f);
        m_plank->CreateFixture(&plank, 1.0f);

        m_shotX = 0.20352793f;
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(m_shotX, 10.0f);
        bd.bullet = true;
        m_shot = m_world->CreateBody(&bd);
        b2PolygonShape shot;
        shot.SetAsBox(0.25f, 0.25f);
        m_shot->CreateFixture(&shot, 100.0f);
        m_shot->SetLinearVelocity(b2Vec2(0.0f, -50.0f));
    }

    void Step(Settings* settings) override
    {
        Test::Step(settings);
        DrawCollisionCounters(m_debugDraw, m_textLine);

        // The base step has already counted this step, so the first shot
        // after the initial one comes at step 60. A paused frame does not
        // count, so a pause on a multiple of 60 relaunches every frame.
        if (m_stepCount % k_relaunchPeriod == 0)
            Relaunch();
    }

    static Test* Create() { return new BulletTest; }

    b2Body* m_plank;
    b2Body* m_shot;
    float32 m_shotX;

private:
    // Puts the plank back flat and fires the bullet again from a new x near
    // the centre, counting its queries from 0.
    void Relaunch()
    {
        m_plank->SetTransform(b2Vec2(0.0f, 4.0f), 0.0f);
        m_plank->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        m_plank->SetAngularVelocity(0.0f);

        m_shotX = RandomSigned();
        m_shot->SetTransform(b2Vec2(m_shotX, 10.0f), 0.0f);
        m_shot->SetLinearVelocity(b2Vec2(0.0f, -50.0f));
        m_shot->SetAngularVelocity(0.0f);

        ResetCollisionCounters();
    }
};
