// Five boxes of decreasing friction slide down a zig-zag of ramps.
#pragma once

#include "scenes/scene_helpers.h"

// Builds the static scenery first and then the moving boxes, all in the constructor, and leaves
// stepping to the base class. The boxes share one shape and one density, so they differ only in
// friction and starting place.
class VaryingFriction : public Test
{
public:
    VaryingFriction()
    {
        CreateFloor(m_world);
        BuildRamps();
        DropBoxes();
    }

    static Test* Create() { return new VaryingFriction; }

private:
    struct Board
    {
        b2Vec2 halfSize;
        b2Vec2 position;
        float32 angle;
    };

    // Long ramps tilted alternately, with a short post beside the lower end
    // of the first two.
    void BuildRamps()
    {
        // A negative angle lowers the right end: the first ramp ends near x = -4 + 13 cos 0.25 =
        // 8.6, short of the post at 10.5.
        const Board boards[] = {
            {b2Vec2(13.0f, 0.25f), b2Vec2(-4.0f, 22.0f), -0.25f},
            {b2Vec2(0.25f, 1.0f), b2Vec2(10.5f, 19.0f), 0.0f},
            {b2Vec2(13.0f, 0.25f), b2Vec2(4.0f, 14.0f), 0.25f},
            {b2Vec2(0.25f, 1.0f), b2Vec2(-10.5f, 11.0f), 0.0f},
            {b2Vec2(13.0f, 0.25f), b2Vec2(-4.0f, 6.0f), -0.25f},
        };
        for (const Board& board : boards) {
            b2BodyDef bd;
            bd.position = board.position;
            bd.angle = board.angle;
            b2Body* body = m_world->CreateBody(&bd);
            b2PolygonShape shape;
            shape.SetAsBox(board.halfSize.x, board.halfSize.y);
            body->CreateFixture(&shape, 0.0f);
        }
    }

    void DropBoxes()
    {
        const float32 friction[] = {0.75f, 0.5f, 0.35f, 0.1f, 0.0f};
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.density = 25.0f;
        fd.restitution = 0.0f;
        for (int32 i = 0; i < 5; ++i) {
            // Boxes start at x = -15, -11, -7, -3 and 1, so the frictionless last one is furthest
            // down the first ramp and has no other box in its way.
            b2Body* body = CreateDynamicBody(m_world, b2Vec2(-15.0f + 4.0f * i, 28.0f));
            fd.friction = friction[i];
            body->CreateFixture(&fd);
        }
    }
};
