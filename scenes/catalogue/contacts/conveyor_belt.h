// Boxes ride a static plank whose surface moves, made with the contact tangent speed.
#pragma once

#include "scenes/scene_helpers.h"

class ConveyorBelt : public Test
{
public:
    // Surface speed of the belt, given to each of its contacts with the belt
    // as fixture A (negated when the belt is fixture B).
    static constexpr float32 k_beltSpeed = 5.0f;

    ConveyorBelt()
    {
        CreateFloor(m_world, 20.0f);

        b2BodyDef bd;
        bd.position.Set(-5.0f, 5.0f);
        b2Body* belt = m_world->CreateBody(&bd);
        b2PolygonShape plank;
        plank.SetAsBox(10.0f, 0.5f);
        b2FixtureDef fd;
        fd.shape = &plank;
        fd.friction = 0.8f;
        m_beltFixture = belt->CreateFixture(&fd);

        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        for (int32 i = 0; i < 5; ++i)
            CreateDynamicBody(m_world, b2Vec2(-10.0f + 2.0f * i, 7.0f))->CreateFixture(&box, 20.0f);
    }

    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override
    {
        Test::PreSolve(contact, oldManifold);

        if (contact->GetFixtureA() == m_beltFixture)
            contact->SetTangentSpeed(k_beltSpeed);
        else if (contact->GetFixtureB() == m_beltFixture)
            contact->SetTangentSpeed(-k_beltSpeed);
    }

    void Step(Settings* settings) override { Test::Step(settings); }

    static Test* Create() { return new ConveyorBelt; }

    b2Fixture* m_beltFixture;
};
