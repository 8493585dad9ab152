// Four beams of welded planks: rigid and soft cantilevers welded to the
// ground, and a rigid and a soft beam that fall free.
#pragma once

#include "scenes/scene_helpers.h"

class Cantilever : public Test
{
public:
    // One beam: count planks of half-size (hx, hy), plank i centred at
    // firstCentre + (2 hx i, 0) and welded at its left end to the plank before
    // (or, for plank 0 of a grounded beam, to the ground).
    struct Beam
    {
        float32 hx, hy;
        int32 count;
        b2Vec2 firstCentre;
        bool grounded;
        float32 frequencyHz, dampingRatio;
    };

    enum
    {
        e_beamCount = 4
    };

    static const Beam* Beams()
    {
        static const Beam beams[e_beamCount] = {
            {0.5f, 0.125f, 8, b2Vec2(-14.5f, 5.0f), true, 0.0f, 0.0f}, // rigid cantilever
            {1.0f, 0.125f, 3, b2Vec2(-14.0f, 15.0f), true, 5.0f, 0.7f}, // soft cantilever
            {0.5f, 0.125f, 8, b2Vec2(-4.5f, 5.0f), false, 0.0f, 0.0f}, // free rigid beam
            {0.5f, 0.125f, 8, b2Vec2(5.5f, 10.0f), false, 8.0f, 0.7f}, // free soft beam
        };
        return beams;
    }

    Cantilever()
    {
        b2Body* ground = CreateFloor(m_world);
        for (int32 b = 0; b < e_beamCount; ++b)
            BuildBeam(ground, Beams()[b]);
        DropTrianglesAndBalls(m_world, 2);
    }

    static Test* Create() { return new Cantilever; }

private:
    void BuildBeam(b2Body* ground, const Beam& beam)
    {
        BoxFixtureDef plank(beam.hx, beam.hy, 20.0f, 0.2f);
        const float32 length = 2.0f * beam.hx;
        b2Body* previous = beam.grounded ? ground : nullptr;
        for (int32 i = 0; i < beam.count; ++i) {
            b2Vec2 centre = beam.firstCentre + b2Vec2(length * i, 0.0f);
            b2Body* body = CreateDynamicBody(m_world, centre);
            body->CreateFixture(&plank.def);

            if (previous) {
                b2WeldJointDef jd;
                jd.Initialize(previous, body, centre - b2Vec2(beam.hx, 0.0f));
                compat::SetSpring(jd, beam.frequencyHz, beam.dampingRatio);
                m_world->CreateJoint(&jd);
            }
            previous = body;
        }
    }
};
