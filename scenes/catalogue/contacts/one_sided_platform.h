// A platform that holds a ball landing from above and lets it pass from below.
#pragma once

#include "scenes/scene_helpers.h"

class OneSidedPlatform : public Test
{
public:
    // How far the actor's centre may sink below resting height and still be
    // held: three times the linear slop, the depth at which the solver
    // places a body at its time of impact.
    static constexpr float32 k_holdTolerance = 0.015f;

    OneSidedPlatform()
    {
        CreateFloor(m_world, 20.0f);

        b2BodyDef bd;
        bd.position.Set(0.0f, 10.0f);
        b2Body* platform = m_world->CreateBody(&bd);
        b2PolygonShape box;
        box.SetAsBox(3.0f, 0.5f);
        m_platformFixture = platform->CreateFixture(&box, 0.0f);
        m_platformBottom = 9.5f;
        m_platformTop = 10.5f;

        b2Body* actor = CreateDynamicBody(m_world, b2Vec2(0.0f, 12.0f));
        m_actorRadius = 0.5f;
        b2CircleShape circle;
        circle.m_radius = m_actorRadius;
        m_actorFixture = actor->CreateFixture(&circle, 20.0f);
        actor->SetLinearVelocity(b2Vec2(0.0f, -50.0f));

        m_state = 0;
    }

    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override
    {
        Test::PreSolve(contact, oldManifold);

        b2Fixture* fixtureA = contact->GetFixtureA();
        b2Fixture* fixtureB = contact->GetFixtureB();
        bool platformAndActor = (fixtureA == m_platformFixture && fixtureB == m_actorFixture) ||
                                (fixtureA == m_actorFixture && fixtureB == m_platformFixture);
        if (!platformAndActor)
            return;

        // Below resting height the actor is coming up through the platform.
        float32 actorY = m_actorFixture->GetBody()->GetPosition().y;
        if (m_platformTop + m_actorRadius - k_holdTolerance > actorY)
            contact->SetEnabled(false);
    }

    void Step(Settings* settings) override
    {
        Test::Step(settings);
        m_debugDraw.DrawString(5, m_textLine, "Press: (c) create a shape, (d) destroy a shape.");
        m_textLine += 15;
    }

    static Test* Create() { return new OneSidedPlatform; }

    float32 m_actorRadius;
    float32 m_platformTop;
    float32 m_platformBottom; // kept with the platform's size; nothing reads it
    int32 m_state;            // likewise
    b2Fixture* m_platformFixture;
    b2Fixture* m_actorFixture;
};
