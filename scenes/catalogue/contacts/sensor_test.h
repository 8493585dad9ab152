// A circular sensor pulls toward its centre the balls that fall into it.
#pragma once

#include "scenes/scene_helpers.h"

class SensorTest : public Test
{
public:
    enum
    {
        e_count = 7
    };

    // The pull on each ball inside the sensor, in newtons.
    static constexpr float32 k_pull = 100.0f;

    SensorTest()
    {
        b2Body* ground = CreateFloor(m_world);

        b2CircleShape area;
        area.m_radius = 5.0f;
        area.m_p.Set(0.0f, 10.0f);
        b2FixtureDef fd;
        fd.shape = &area;
        fd.isSensor = true;
        m_sensorFixture = ground->CreateFixture(&fd);

        b2CircleShape ball;
        ball.m_radius = 1.0f;
        for (int32 i = 0; i < e_count; ++i) {
            m_inSensor[i] = false;
            b2BodyDef ballDef;
            ballDef.type = b2_dynamicBody;
            ballDef.position.Set(-10.0f + 3.0f * i, 20.0f);
            compat::SetUserData(ballDef, &m_inSensor[i]);
            m_balls[i] = m_world->CreateBody(&ballDef);
            m_balls[i]->CreateFixture(&ball, 1.0f);
        }
    }

    void BeginContact(b2Contact* contact) override { MarkBall(contact, true); }
    void EndContact(b2Contact* contact) override { MarkBall(contact, false); }

    void Step(Settings* settings) override
    {
        Test::Step(settings);

        const b2CircleShape* area = static_cast<const b2CircleShape*>(m_sensorFixture->GetShape());
        b2Vec2 centre = m_sensorFixture->GetBody()->GetWorldPoint(area->m_p);
        for (int32 i = 0; i < e_count; ++i) {
            if (!m_inSensor[i])
                continue;
            b2Vec2 position = m_balls[i]->GetPosition();
            b2Vec2 d = centre - position;
            // A ball at the centre has no direction to be pulled in.
            if (d.LengthSquared() < FLT_EPSILON * FLT_EPSILON)
                continue;
            d.Normalize();
            m_balls[i]->ApplyForce(k_pull * d, position, true);
        }
    }

    static Test* Create() { return new SensorTest; }

    b2Fixture* m_sensorFixture;
    b2Body* m_balls[e_count];
    bool m_inSensor[e_count];

private:
    // Sets the flag a ball's user data points at when the contact joins it
    // to the sensor.
    void MarkBall(b2Contact* contact, bool inside)
    {
        b2Fixture* fixtureA = contact->GetFixtureA();
        b2Fixture* fixtureB = contact->GetFixtureB();
        if (fixtureA == m_sensorFixture)
            SetFlag(fixtureB->GetBody(), inside);
        if (fixtureB == m_sensorFixture)
            SetFlag(fixtureA->GetBody(), inside);
    }

    static void SetFlag(const b2Body* body, bool value)
    {
        bool* flag = static_cast<bool*>(compat::GetUserData(body));
        if (flag)
            *flag = value;
    }
};
