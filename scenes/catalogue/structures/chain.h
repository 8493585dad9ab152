// Thirty links pinned at one end, swinging down from the horizontal.
#pragma once

#include "scenes/scene_helpers.h"

class Chain : public Test
{
public:
    enum
    {
        e_linkCount = 30
    };

    Chain()
    {
        b2Body* ground = CreateFloor(m_world);

        // Links are 1.2 long and hinged 1 apart, so neighbours overlap by 0.2.
        BoxFixtureDef link(0.6f, 0.125f, 20.0f, 0.2f);
        CreateRevoluteChain(m_world, ground, link.def, b2Vec2(0.0f, 25.0f), e_linkCount);
    }

    static Test* Create() { return new Chain; }
};
