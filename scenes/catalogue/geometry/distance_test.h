// The distance and closest points between a board and a small box that the keys move and turn.
#pragma once

#include "scenes/scene_helpers.h"

// Runs the library's distance query afresh each step on two polygons that are not bodies in the
// world, so the simulation never moves them. A key changes the small box's position and angle, its
// transform is rebuilt from them, and the next step measures and draws the result.
class DistanceTest : public Test
{
public:
    DistanceTest()
    {
        m_movingPos.Set(12.017401f, 0.13678508f);
        m_movingAngle = -0.0109265f;
        m_fixedXf.Set(b2Vec2(0.0f, -0.2f), 0.0f);
        m_movingXf.Set(m_movingPos, m_movingAngle);
        m_fixedPoly.SetAsBox(10.0f, 0.2f);
        m_movingPoly.SetAsBox(2.0f, 0.1f);
    }

    void Keyboard(unsigned char key) override
    {
        NudgePose(key, m_movingPos, m_movingAngle);
        // The query and the drawing read only the transform, so it must follow every change of
        // position or angle.
        m_movingXf.Set(m_movingPos, m_movingAngle);
    }

    void Step(Settings* settings) override
    {
        Test::Step(settings);

        b2DistanceInput input;
        input.proxyA.Set(&m_fixedPoly, 0);
        input.proxyB.Set(&m_movingPoly, 0);
        input.transformA = m_fixedXf;
        input.transformB = m_movingXf;
        // Each polygon has a skin of 0.01, so the starting corner gap of about 0.061 is reported
        // as about 0.041.
        input.useRadii = true;
        b2SimplexCache cache;
        // An empty cache makes the query start cold, so the iteration count owes nothing to the
        // previous frame.
        cache.count = 0;
        b2DistanceOutput output;
        b2Distance(&output, &cache, &input);

        m_debugDraw.DrawString(5, m_textLine, "distance = %g", output.distance);
        m_textLine += 15;
        m_debugDraw.DrawString(5, m_textLine, "iterations = %d", output.iterations);
        m_textLine += 15;

        const b2Color outline(0.9f, 0.9f, 0.9f);
        DrawPolygonOutline(m_debugDraw, m_fixedPoly, m_fixedXf, outline);
        DrawPolygonOutline(m_debugDraw, m_movingPoly, m_movingXf, outline);

        // The closest points, with the polygons' skin taken into account.
        m_debugDraw.DrawPoint(output.pointA, 4.0f, b2Color(1.0f, 0.0f, 0.0f));
        m_debugDraw.DrawPoint(output.pointB, 4.0f, b2Color(1.0f, 1.0f, 0.0f));
    }

    static Test* Create() { return new DistanceTest; }

    b2Vec2 m_movingPos;
    float32 m_movingAngle;
    b2Transform m_fixedXf;
    b2Transform m_movingXf;
    b2PolygonShape m_fixedPoly;
    b2PolygonShape m_movingPoly;
};
