// Pieces shared by the continuous-collision scenes: the ground with a post
// and the lines that show the library's collision counters.
#pragma once

#include "scenes/scene_helpers.h"

// A static body at the origin: an edge from (-10, 0) to (10, 0) and a thin
// post of 0.4 x 2 standing on it at x = 0.5.
inline b2Body* CreateGroundWithPost(b2World* world)
{
    b2BodyDef bd;
    b2Body* ground = world->CreateBody(&bd);
    AddEdge(ground, b2Vec2(-10.0f, 0.0f), b2Vec2(10.0f, 0.0f));

    b2PolygonShape post;
    post.SetAsBox(0.2f, 1.0f, b2Vec2(0.5f, 1.0f), 0.0f);
    ground->CreateFixture(&post, 0.0f);
    return ground;
}

// The distance-query line and the two time-of-impact lines, each block only
// when the library counted at least one such call since the last reset.
inline void DrawCollisionCounters(DebugDraw& draw, int32& textLine)
{
    if (b2_gjkCalls > 0) {
        draw.DrawString(5, textLine, "gjk calls = %d, ave gjk iters = %3.1f, max gjk iters = %d", b2_gjkCalls,
                        double(b2_gjkIters) / b2_gjkCalls, b2_gjkMaxIters);
        textLine += 15;
    }

    if (b2_toiCalls > 0) {
        draw.DrawString(5, textLine, "toi calls = %d, ave toi iters = %3.1f, max toi iters = %d", b2_toiCalls,
                        double(b2_toiIters) / b2_toiCalls, b2_toiMaxIters);
        textLine += 15;
        draw.DrawString(5, textLine, "ave toi root iters = %3.1f, max toi root iters = %d",
                        double(b2_toiRootIters) / b2_toiCalls, b2_toiMaxRootIters);
        textLine += 15;
    }
}

// Sets the eight distance and time-of-impact counters back to 0.
inline void ResetCollisionCounters()
{
    b2_gjkCalls = 0;
    b2_gjkIters = 0;
    b2_gjkMaxIters = 0;
    b2_toiCalls = 0;
    b2_toiIters = 0;
    b2_toiMaxIters = 0;
    b2_toiRootIters = 0;
    b2_toiMaxRootIters = 0;
}
