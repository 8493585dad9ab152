// A closed square box without gravity; 'c' adds a circle near the middle of
// its floor.
#pragma once

#include "scenes/scene_helpers.h"

class Confined : public Test
{
public:
    Confined()
    {
        b2BodyDef bd;
        b2Body* ground = m_world->CreateBody(&bd);
        AddEdge(ground, b2Vec2(-10.0f, 0.0f), b2Vec2(10.0f, 0.0f));
        AddEdge(ground, b2Vec2(-10.0f, 0.0f), b2Vec2(-10.0f, 20.0f));
        AddEdge(ground, b2Vec2(10.0f, 0.0f), b2Vec2(10.0f, 20.0f));
        AddEdge(ground, b2Vec2(-10.0f, 20.0f), b2Vec2(10.0f, 20.0f));

        m_world->SetGravity(b2Vec2(0.0f, 0.0f));
    }

    void Keyboard(unsigned char key) override
    {
        if (key == 'c')
            CreateCircle();
    }

    void Step(Settings* settings) override
    {
        Test::Step(settings);
        m_debugDraw.DrawString(5, m_textLine, "Press 'c' to create a circle.");
        m_textLine += 15;
    }

    static Test* Create() { return new Confined; }

private:
    void CreateCircle()
    {
        b2CircleShape circle;
        circle.m_radius = 2.0f;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1.0f;
        fd.friction = 0.0f;

        // Two statements, so y takes the first random number and x the second.
        float32 y = 3.0f + RandomSigned();
        float32 x = RandomSigned();
        b2Body* body = CreateDynamicBody(m_world, b2Vec2(x, y));
        body->CreateFixture(&fd);
    }
};
