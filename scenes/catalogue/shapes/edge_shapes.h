// Shapes dropped onto a wavy ground of 80 edges; a ray sweeps back and forth
// from above and marks the closest edge or shape it hits.
#pragma once

#include "scenes/catalogue/shapes/shapes_helpers.h"

// Keeps the closest hit: returning the fraction clips the ray at each hit.
class EdgeShapesCallback : public b2RayCastCallback
{
public:
    float32 ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float32 fraction) override
    {
        m_hitFixture = fixture;
        m_hitPoint = point;
        m_hitNormal = normal;
        return fraction;
    }

    b2Fixture* m_hitFixture = nullptr;
    b2Vec2 m_hitPoint;
    b2Vec2 m_hitNormal;
};

class EdgeShapes : public DropRingTest
{
public:
    enum
    {
        e_edgeCount = 80
    };

    EdgeShapes() : DropRingTest(DropRules{b2_dynamicBody, -10.0f, 10.0f, true, 10.0f, 20.0f, 20.0f})
    {
        BuildWavyGround();
        m_rayAngle = 0.0f;
    }

    void Keyboard(unsigned char key) override { DropRingKeyboard(key); }

    void Step(Settings* settings) override
    {
        // Read before the base step, which consumes the single step.
        bool advance = !settings->pause || settings->singleStep;

        Test::Step(settings);

        m_debugDraw.DrawString(5, m_textLine, "Press 1-5 to drop stuff");
        m_textLine += 15;

        // The ray always points down or sideways.
        const float32 length = 25.0f;
        b2Vec2 point1(0.0f, 10.0f);
        b2Vec2 d(length * cosf(m_rayAngle), -length * b2Abs(sinf(m_rayAngle)));
        b2Vec2 point2 = point1 + d;

        EdgeShapesCallback callback;
        compat::RayCast(m_world, &callback, point1, point2);

        if (callback.m_hitFixture)
            DrawRayHit(m_debugDraw, point1, callback.m_hitPoint, callback.m_hitNormal);
        else
            DrawRay(m_debugDraw, point1, point2);

        if (advance)
            m_rayAngle += k_rayTurn;
    }

    static Test* Create() { return new EdgeShapes; }

    float32 m_rayAngle;

private:
    // A cosine wave of amplitude 2 and period 20 from x = -20 to x = 20.
    void BuildWavyGround()
    {
        b2BodyDef bd;
        b2Body* ground = m_world->CreateBody(&bd);

        float32 x1 = -20.0f;
        float32 y1 = 2.0f * cosf(x1 / 10.0f * b2_pi);
        for (int32 i = 0; i < e_edgeCount; ++i) {
            float32 x2 = x1 + 0.5f;
            float32 y2 = 2.0f * cosf(x2 / 10.0f * b2_pi);
            AddEdge(ground, b2Vec2(x1, y1), b2Vec2(x2, y2));
            x1 = x2;
            y1 = y2;
        }
    }
};
