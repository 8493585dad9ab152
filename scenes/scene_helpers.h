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

// A polygon fixture definition that owns its box, so the definition can be
// passed to CreateFixture as often as needed: box (hx, hy) centred on the
// body origin with the given density and friction.
struct BoxFixtureDef
{
    BoxFixtureDef(float32 hx, float32 hy, float32 density, float32 friction)
    {
        box.SetAsBox(hx, hy);
        def.shape = &box;
        def.density = density;
        def.friction = friction;
    }
    BoxFixtureDef(const BoxFixtureDef&) = delete;
    BoxFixtureDef& operator=(const BoxFixtureDef&) = delete;

    b2PolygonShape box;
    b2FixtureDef def;
};

// A row of count dynamic links along +x, each hinged to the one before: link
// i gets a revolute joint at firstAnchor + (i, 0) (its left end) to the
// previous body, which is `start` for link 0, and stands with its centre
// 0.5 to the right of that anchor. The joints use the default revolute
// definition (no limit, no motor, collideConnected false). When links is
// given it receives the count bodies in order. Returns the last link.
inline b2Body* CreateRevoluteChain(b2World* world, b2Body* start, const b2FixtureDef& link,
                                   const b2Vec2& firstAnchor, int32 count, b2Body** links = nullptr)
{
    b2Body* previous = start;
    for (int32 i = 0; i < count; ++i) {
        b2Vec2 anchor = firstAnchor + b2Vec2(float32(i), 0.0f);
        b2Body* body = CreateDynamicBody(world, anchor + b2Vec2(0.5f, 0.0f));
        body->CreateFixture(&link);

        b2RevoluteJointDef jd;
        jd.Initialize(previous, body, anchor);
        world->CreateJoint(&jd);

        if (links)
            links[i] = body;
        previous = body;
    }
    return previous;
}

// The loose bodies dropped onto the plank structures: two triangles of
// height 1.5 (density 1, friction 0.2) at (-8, 12) and (0, 12), then
// ballCount balls of radius 0.5 (density 1) at (-6 + 6 i, 10).
inline void DropTrianglesAndBalls(b2World* world, int32 ballCount)
{
    b2Vec2 vertices[3] = {b2Vec2(-0.5f, 0.0f), b2Vec2(0.5f, 0.0f), b2Vec2(0.0f, 1.5f)};
    b2PolygonShape triangle;
    triangle.Set(vertices, 3);
    b2FixtureDef fd;
    fd.shape = &triangle;
    fd.density = 1.0f;
    fd.friction = 0.2f;
    for (int32 i = 0; i < 2; ++i)
        CreateDynamicBody(world, b2Vec2(-8.0f + 8.0f * i, 12.0f))->CreateFixture(&fd);

    b2CircleShape ball;
    ball.m_radius = 0.5f;
    b2FixtureDef bfd;
    bfd.shape = &ball;
    bfd.density = 1.0f;
    for (int32 i = 0; i < ballCount; ++i)
        CreateDynamicBody(world, b2Vec2(-6.0f + 6.0f * i, 10.0f))->CreateFixture(&bfd);
}

// A static body at the origin holding a floor edge from (-halfWidth, 0) to
// (halfWidth, 0); the usual floor runs from -40 to 40.
inline b2Body* CreateFloor(b2World* world, float32 halfWidth = 40.0f)
{
    b2BodyDef bd;
    b2Body* ground = world->CreateBody(&bd);
    AddEdge(ground, b2Vec2(-halfWidth, 0.0f), b2Vec2(halfWidth, 0.0f));
    return ground;
}

// Adds a box of half-size (hx, hy) centred on the body origin.
inline b2Fixture* AddBox(b2Body* body, float32 hx, float32 hy, float32 density)
{
    b2PolygonShape box;
    box.SetAsBox(hx, hy);
    return body->CreateFixture(&box, density);
}

// The same box with the other fixture settings of fd (its shape is
// replaced by the box).
inline b2Fixture* AddBox(b2Body* body, float32 hx, float32 hy, b2FixtureDef fd)
{
    b2PolygonShape box;
    box.SetAsBox(hx, hy);
    fd.shape = &box;
    return body->CreateFixture(&fd);
}

// A box of half-size (hx, hy) centred on centre (body coordinates) and
// turned by angle, with the other fixture settings of fd.
inline b2Fixture* AddBox(b2Body* body, float32 hx, float32 hy, const b2Vec2& centre, float32 angle, b2FixtureDef fd)
{
    b2PolygonShape box;
    box.SetAsBox(hx, hy, centre, angle);
    fd.shape = &box;
    return body->CreateFixture(&fd);
}

// Adds a circle of the given radius, centred on the body origin unless a
// centre in body coordinates is given.
inline b2Fixture* AddCircle(b2Body* body, float32 radius, float32 density,
                            const b2Vec2& centre = b2Vec2(0.0f, 0.0f))
{
    b2CircleShape circle;
    circle.m_radius = radius;
    circle.m_p = centre;
    return body->CreateFixture(&circle, density);
}

// Key toggles of a revolute or prismatic joint's limit and motor.
template <class Joint>
void ToggleLimit(Joint* joint)
{
    joint->EnableLimit(!joint->IsLimitEnabled());
}

template <class Joint>
void ToggleMotor(Joint* joint)
{
    joint->EnableMotor(!joint->IsMotorEnabled());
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
