// A direct time-of-impact query between a big box and a small box swept past
// it, drawn at the start, the time of impact and the end of the sweep.
#pragma once

#include "scenes/scene_helpers.h"

#include <box2d/b2_time_of_impact.h>

class TimeOfImpact : public Test
{
public:
    TimeOfImpact()
    {
        m_bigBox.SetAsBox(25.0f, 5.0f);
        m_smallBox.SetAsBox(2.5f, 2.5f);
    }

    // The big box stands still at (24, -60), turned by 2.95 rad.
    static b2Sweep BigBoxSweep()
    {
        b2Sweep sweep;
        sweep.localCenter.SetZero();
        sweep.c0.Set(24.0f, -60.0f);
        sweep.c = sweep.c0;
        sweep.a0 = 2.95f;
        sweep.a = sweep.a0;
        sweep.alpha0 = 0.0f;
        return sweep;
    }

    // The small box moves about 1.4 units and turns by 0.26 rad.
    static b2Sweep SmallBoxSweep()
    {
        b2Sweep sweep;
        sweep.localCenter.SetZero();
        sweep.c0.Set(53.474274f, -50.252514f);
        sweep.a0 = 513.36676f;
        sweep.c.Set(54.595478f, -51.083473f);
        sweep.a = 513.6278f;
        sweep.alpha0 = 0.0f;
        return sweep;
    }

    void Step(Settings* settings) override
    {
        Test::Step(settings);

        b2Sweep sweepA = BigBoxSweep();
        b2Sweep sweepB = SmallBoxSweep();

        b2TOIInput input;
        input.proxyA.Set(&m_bigBox, 0);
        input.proxyB.Set(&m_smallBox, 0);
        input.sweepA = sweepA;
        input.sweepB = sweepB;
        input.tMax = 1.0f;

        b2TOIOutput output;
        b2TimeOfImpact(&output, &input);

        m_debugDraw.DrawString(5, m_textLine, "toi = %g", output.t);
        m_textLine += 15;
        m_debugDraw.DrawString(5, m_textLine, "max toi iters = %d, max root iters = %d", b2_toiMaxIters,
                               b2_toiMaxRootIters);
        m_textLine += 15;

        DrawBox(m_bigBox, sweepA, 0.0f, b2Color(0.9f, 0.9f, 0.9f));
        DrawBox(m_smallBox, sweepB, 0.0f, b2Color(0.5f, 0.9f, 0.5f));
        DrawBox(m_smallBox, sweepB, output.t, b2Color(0.5f, 0.7f, 0.9f));
        DrawBox(m_smallBox, sweepB, 1.0f, b2Color(0.9f, 0.5f, 0.5f));
    }

    static Test* Create() { return new TimeOfImpact; }

    b2PolygonShape m_bigBox;
    b2PolygonShape m_smallBox;

private:
    // The outline of a box where its sweep puts it at fraction beta.
    void DrawBox(const b2PolygonShape& box, const b2Sweep& sweep, float32 beta, const b2Color& color)
    {
        b2Transform xf;
        sweep.GetTransform(&xf, beta);
        b2Vec2 vertices[b2_maxPolygonVertices];
        for (int32 i = 0; i < box.m_count; ++i)
            vertices[i] = b2Mul(xf, box.m_vertices[i]);
        m_debugDraw.DrawPolygon(vertices, box.m_count, color);
    }
};
