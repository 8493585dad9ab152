// Character shapes (boxes, a hexagon, circles) on edges, a chain, two loops
// and a row of boxes, with a small ball that keeps rolling left.
#pragma once

#include "physics/two_sided.h"
#include "scenes/scene_helpers.h"

#include <cmath>

class CharacterCollision : public Test
{
public:
    // The speed the runner is given to the left before every step.
    static constexpr float32 k_runnerSpeed = 5.0f;

    CharacterCollision()
    {
        CreateGround();
        CreateCollinearEdges();
        CreateChain();
        CreateSquareOfBoxes();
        CreateSquareLoop();
        CreateEdgeLoop();
        CreateCharacters();
        m_runner = CreateRunner();
    }

    void Step(Settings* settings) override
    {
        b2Vec2 v = m_runner->GetLinearVelocity();
        v.x = -k_runnerSpeed;
        m_runner->SetLinearVelocity(v);

        Test::Step(settings);

        m_debugDraw.DrawString(5, m_textLine, "This tests various character collision shapes.");
        m_textLine += 15;
        m_debugDraw.DrawString(5, m_textLine, "Limitation: square and hexagon can snag on aligned boxes.");
        m_textLine += 15;
        m_debugDraw.DrawString(5, m_textLine, "Feature: edge chains have smooth collision inside and out.");
        m_textLine += 15;
    }

    static Test* Create() { return new CharacterCollision; }

    b2Body* m_runner;

private:
    b2Body* CreateStaticBody(const b2Vec2& position = b2Vec2(0.0f, 0.0f), float32 angle = 0.0f)
    {
        b2BodyDef bd;
        bd.position = position;
        bd.angle = angle;
        return m_world->CreateBody(&bd);
    }

    void CreateGround() { AddEdge(CreateStaticBody(), b2Vec2(-20.0f, 0.0f), b2Vec2(20.0f, 0.0f)); }

    // Three edges in a row with no ghost vertices.
    void CreateCollinearEdges()
    {
        b2Body* ground = CreateStaticBody();
        AddEdge(ground, b2Vec2(-8.0f, 1.0f), b2Vec2(-6.0f, 1.0f));
        AddEdge(ground, b2Vec2(-6.0f, 1.0f), b2Vec2(-4.0f, 1.0f));
        AddEdge(ground, b2Vec2(-4.0f, 1.0f), b2Vec2(-2.0f, 1.0f));
    }

    // Chains and loops are one-sided in this library; the two-sided
    // fixtures of the bridge keep them solid from both sides, with the
    // smooth collision of the ghost vertices on each side.
    void CreateChain()
    {
        const b2Vec2 vertices[4] = {b2Vec2(5.0f, 7.0f), b2Vec2(6.0f, 8.0f), b2Vec2(7.0f, 8.0f), b2Vec2(8.0f, 7.0f)};
        b2Body* ground = CreateStaticBody(b2Vec2(0.0f, 0.0f), 0.25f * b2_pi);
        b2FixtureDef fd;
        compat::GhostFlags noGhosts;
        compat::CreateChainFixture(ground, fd, vertices, 4, noGhosts, b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, 0.0f));
    }

    void CreateSquareOfBoxes()
    {
        b2Body* ground = CreateStaticBody();
        const float32 centreX[3] = {4.0f, 6.0f, 8.0f};
        for (float32 x : centreX) {
            b2PolygonShape box;
            box.SetAsBox(1.0f, 1.0f, b2Vec2(x, 3.0f), 0.0f);
            ground->CreateFixture(&box, 0.0f);
        }
    }

    void CreateSquareLoop()
    {
        const b2Vec2 vertices[4] = {b2Vec2(-1.0f, 3.0f), b2Vec2(1.0f, 3.0f), b2Vec2(1.0f, 5.0f), b2Vec2(-1.0f, 5.0f)};
        b2FixtureDef fd;
        compat::CreateLoopFixture(CreateStaticBody(), fd, vertices, 4);
    }

    void CreateEdgeLoop()
    {
        const b2Vec2 vertices[10] = {
            b2Vec2(0.0f, 0.0f), b2Vec2(6.0f, 0.0f),  b2Vec2(6.0f, 2.0f),  b2Vec2(4.0f, 1.0f),  b2Vec2(2.0f, 2.0f),
            b2Vec2(0.0f, 2.0f), b2Vec2(-2.0f, 2.0f), b2Vec2(-4.0f, 3.0f), b2Vec2(-6.0f, 2.0f), b2Vec2(-6.0f, 0.0f),
        };
        b2FixtureDef fd;
        compat::CreateLoopFixture(CreateStaticBody(b2Vec2(-10.0f, 4.0f)), fd, vertices, 10);
    }

    // A character: a dynamic body that does not turn and never sleeps.
    b2Body* CreateCharacter(const b2Vec2& position, const b2Shape& shape)
    {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position = position;
        bd.fixedRotation = true;
        bd.allowSleep = false;
        b2Body* body = m_world->CreateBody(&bd);

        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 20.0f;
        body->CreateFixture(&fd);
        return body;
    }

    void CreateCharacters()
    {
        b2PolygonShape square;
        square.SetAsBox(0.5f, 0.5f);
        CreateCharacter(b2Vec2(-3.0f, 8.0f), square);

        b2PolygonShape smallSquare;
        smallSquare.SetAsBox(0.25f, 0.25f);
        CreateCharacter(b2Vec2(-5.0f, 5.0f), smallSquare);

        b2Vec2 corners[6];
        for (int32 i = 0; i < 6; ++i) {
            float32 angle = float32(i) * b2_pi / 3.0f;
            corners[i].Set(0.5f * std::cos(angle), 0.5f * std::sin(angle));
        }
        b2PolygonShape hexagon;
        hexagon.Set(corners, 6);
        CreateCharacter(b2Vec2(-5.0f, 8.0f), hexagon);

        b2CircleShape circle;
        circle.m_radius = 0.5f;
        CreateCharacter(b2Vec2(3.0f, 5.0f), circle);
    }

    // A small ball that may roll, with full friction.
    b2Body* CreateRunner()
    {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(-7.0f, 6.0f);
        bd.allowSleep = false;
        b2Body* body = m_world->CreateBody(&bd);

        b2CircleShape circle;
        circle.m_radius = 0.25f;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 20.0f;
        fd.friction = 1.0f;
        body->CreateFixture(&fd);
        return body;
    }
};
