// Building blocks that several scenes share.
#pragma once

#include "framework/test.h"

// Adds a two-sided edge from v1 to v2 (density 0) to body.
inline b2Fixture* AddEdge(b2Body* body, const b2Vec2& v1, const b2Vec2& v2)
{
    b2EdgeShape edge;
    compat::SetEdge(edge, v1, v2);
    return body->CreateFixture(&edge, 0.0f);
}

// A static body at the origin holding the usual floor: an edge from
// (-40, 0) to (40, 0).
inline b2Body* CreateStandardFloor(b2World* world)
{
    b2BodyDef bd;
    b2Body* ground = world->CreateBody(&bd);
    AddEdge(ground, b2Vec2(-40.0f, 0.0f), b2Vec2(40.0f, 0.0f));
    return ground;
}

// A dynamic body with every other body setting at its default, at position.
inline b2Body* CreateDynamicBody(b2World* world, const b2Vec2& position)
{
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position = position;
    return world->CreateBody(&bd);
}

// Twenty rows of unit boxes (density 5), 20 boxes in the bottom row and one
// fewer in each row above: 210 bodies, created row by row from the bottom,
// left to right. Returns the number of bodies made.
inline int32 BuildBoxPyramid(b2World* world)
{
    const int32 rows = 20;
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);

    b2Vec2 rowStart(-7.0f, 0.75f);
    const b2Vec2 nextRow(0.5625f, 1.25f);
    const b2Vec2 nextBox(1.125f, 0.0f);
    int32 made = 0;
    for (int32 i = 0; i < rows; ++i) {
        b2Vec2 position = rowStart;
        for (int32 j = i; j < rows; ++j) {
            b2Body* body = CreateDynamicBody(world, position);
            body->CreateFixture(&box, 5.0f);
            position += nextBox;
            ++made;
        }
        rowStart += nextRow;
    }
    return made;
}

// Adds a two-sided edge from v1 to v2 to body with the fixture settings of
// fd (its shape is replaced by the edge).
inline b2Fixture* AddEdge(b2Body* body, const b2Vec2& v1, const b2Vec2& v2, b2FixtureDef fd)
{
    b2EdgeShape edge;
    compat::SetEdge(edge, v1, v2);
    fd.shape = &edge;
    return body->CreateFixture(&fd);
}

// Draws a polygon's outline under a transform, as the geometry scenes show
// shapes that belong to no body.
inline void DrawPolygonOutline(DebugDraw& draw, const b2PolygonShape& polygon, const b2Transform& xf,
                               const b2Color& color)
{
    b2Vec2 vertices[b2_maxPolygonVertices];
    for (int32 i = 0; i < polygon.m_count; ++i)
        vertices[i] = b2Mul(xf, polygon.m_vertices[i]);
    draw.DrawPolygon(vertices, polygon.m_count, color);
}

// The keys that move a free polygon in the geometry scenes: a/d and s/w
// shift it by 0.1 along x and y, q/e turn it by a tenth of a half turn
// counter-clockwise/clockwise. Other keys change nothing.
inline void NudgePose(unsigned char key, b2Vec2& position, float32& angle)
{
    switch (key) {
    case 'a': position.x -= 0.1f; break;
    case 'd': position.x += 0.1f; break;
    case 's': position.y -= 0.1f; break;
    case 'w': position.y += 0.1f; break;
    case 'q': angle += 0.1f * b2_pi; break;
    case 'e': angle -= 0.1f * b2_pi; break;
    default: break;
    }
}
