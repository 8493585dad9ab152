// A body of two squares that falls and splits in two when an impact is hard
// enough.
#pragma once

#include "scenes/scene_helpers.h"

class Breakable : public Test
{
public:
    // Normal impulse a contact must exceed to break the body.
    static constexpr float32 k_breakImpulse = 40.0f;

    Breakable()
    {
        CreateFloor(m_world);

        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(0.0f, 40.0f);
        bd.angle = 0.25f * b2_pi;
        m_brittleBody = m_world->CreateBody(&bd);

        m_leftShape.SetAsBox(0.5f, 0.5f, b2Vec2(-0.5f, 0.0f), 0.0f);
        m_leftFixture = m_brittleBody->CreateFixture(&m_leftShape, 1.0f);
        m_rightShape.SetAsBox(0.5f, 0.5f, b2Vec2(0.5f, 0.0f), 0.0f);
        m_rightFixture = m_brittleBody->CreateFixture(&m_rightShape, 1.0f);

        m_savedVelocity.SetZero();
        m_savedAngularVelocity = 0.0f;
        m_isBroken = false;
        m_breakPending = false;
    }

    // Any contact in the world counts, not only the brittle body's own. The
    // world is mid-step here, so the split waits for the next Step.
    using Test::PostSolve;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override
    {
        if (m_isBroken)
            return;

        int32 count = contact->GetManifold()->pointCount;
        float32 maxImpulse = 0.0f;
        for (int32 i = 0; i < count; ++i)
            maxImpulse = b2Max(maxImpulse, impulse->normalImpulses[i]);

        if (maxImpulse > k_breakImpulse)
            m_breakPending = true;
    }

    void Step(Settings* settings) override
    {
        if (m_breakPending) {
            SplitBody();
            m_isBroken = true;
            m_breakPending = false;
        } else if (!m_isBroken) {
            // Kept from before the step, so the halves move as the body did
            // before the impact rather than after the collision response.
            m_savedVelocity = m_brittleBody->GetLinearVelocity();
            m_savedAngularVelocity = m_brittleBody->GetAngularVelocity();
        }

        Test::Step(settings);
    }

    static Test* Create() { return new Breakable; }

    b2Body* m_brittleBody;
    b2Vec2 m_savedVelocity;
    float32 m_savedAngularVelocity;
    b2PolygonShape m_leftShape;
    b2PolygonShape m_rightShape;
    b2Fixture* m_leftFixture;
    b2Fixture* m_rightFixture;
    bool m_isBroken;
    bool m_breakPending;

private:
    // Moves the right half onto a body of its own; both halves keep the
    // velocity field of the whole body (v + w x r about its old centre).
    void SplitBody()
    {
        b2Body* body1 = m_leftFixture->GetBody();
        b2Vec2 center = body1->GetWorldCenter();

        body1->DestroyFixture(m_rightFixture);
        m_rightFixture = nullptr;

        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position = body1->GetPosition();
        bd.angle = body1->GetAngle();
        b2Body* body2 = m_world->CreateBody(&bd);
        m_rightFixture = body2->CreateFixture(&m_rightShape, 1.0f);

        b2Vec2 center1 = body1->GetWorldCenter();
        b2Vec2 center2 = body2->GetWorldCenter();
        const b2Vec2 v = m_savedVelocity;
        const float32 w = m_savedAngularVelocity;

        body1->SetAngularVelocity(w);
        body1->SetLinearVelocity(v + b2Cross(w, center1 - center));
        body2->SetAngularVelocity(w);
        body2->SetLinearVelocity(v + b2Cross(w, center2 - center));
    }
};
