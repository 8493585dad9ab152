// The brick pyramid on a static ground of 2000 box tiles, with the broad-phase
// tree height and the time the world took to build.
#pragma once

#include "scenes/scene_helpers.h"

#include <cmath>

class Tiles : public Test
{
public:
    enum
    {
        e_tileColumns = 200,
        e_tileRows = 10,
    };

    Tiles()
    {
        m_fixturesMade = 0;
        b2Timer timer;

        b2BodyDef bd;
        bd.position.Set(0.0f, -0.5f);
        b2Body* ground = m_world->CreateBody(&bd);
        // Row 0 is the top row; each row lies one unit below the previous.
        for (int32 j = 0; j < e_tileRows; ++j) {
            for (int32 i = 0; i < e_tileColumns; ++i) {
                b2PolygonShape tile;
                tile.SetAsBox(0.5f, 0.5f, b2Vec2(-100.0f + i, -float32(j)), 0.0f);
                ground->CreateFixture(&tile, 0.0f);
                ++m_fixturesMade;
            }
        }

        m_fixturesMade += BuildBoxPyramid(m_world);

        m_buildMilliseconds = timer.GetMilliseconds();
    }

    // The height of a perfectly balanced tree over this many leaves:
    // ceil(log2(2 leaves - 1)), in single precision.
    static int32 MinimumTreeHeight(int32 leaves)
    {
        if (leaves < 1)
            return 0;
        return int32(std::ceil(std::log(float32(2 * leaves - 1)) / std::log(2.0f)));
    }

    void Step(Settings* settings) override
    {
        int32 height = m_world->GetTreeHeight();
        int32 minimum = MinimumTreeHeight(m_world->GetProxyCount());
        m_debugDraw.DrawString(5, m_textLine, "dynamic tree height = %d, min = %d", height, minimum);
        m_textLine += 15;

        Test::Step(settings);

        m_debugDraw.DrawString(5, m_textLine, "create time = %6.2f ms, fixture count = %d",
                               m_buildMilliseconds, m_fixturesMade);
        m_textLine += 15;
    }

    static Test* Create() { return new Tiles; }

    int32 m_fixturesMade;
    float m_buildMilliseconds;
};
