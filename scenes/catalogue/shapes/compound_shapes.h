// Bodies made of two or three fixtures each: circle pairs, crossed bars,
// mirrored triangles and an open box, dropped in columns onto the ground.
#pragma once

#include "scenes/catalogue/shapes/shapes_helpers.h"

class CompoundShapes : public Test
{
public:
    enum
    {
        e_columnHeight = 10
    };

    CompoundShapes()
    {
        b2BodyDef bd;
        b2Body* ground = m_world->CreateBody(&bd);
        AddEdge(ground, b2Vec2(50.0f, 0.0f), b2Vec2(-50.0f, 0.0f));

        BuildCirclePairs();
        BuildCrossedBars();
        BuildTrianglePairs();
        BuildOpenBox();
    }

    static Test* Create() { return new CompoundShapes; }

private:
    // A dynamic body in a column at x about columnX, i-th from the bottom;
    // the random values come in the order x, then angle.
    b2Body* CreateColumnBody(float32 columnX, float32 bottomY, int32 i, bool randomAngle)
    {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        float32 x = RandomInRange(-0.1f, 0.1f);
        bd.position.Set(x + columnX, bottomY + 2.5f * i);
        bd.angle = randomAngle ? RandomInRange(-b2_pi, b2_pi) : 0.0f;
        return m_world->CreateBody(&bd);
    }

    // The second circle has no density and adds no mass.
    void BuildCirclePairs()
    {
        b2CircleShape left;
        left.m_radius = 0.5f;
        left.m_p.Set(-0.5f, 0.5f);
        b2CircleShape right;
        right.m_radius = 0.5f;
        right.m_p.Set(0.5f, 0.5f);

        for (int32 i = 0; i < e_columnHeight; ++i) {
            b2Body* body = CreateColumnBody(5.0f, 1.05f, i, true);
            body->CreateFixture(&left, 2.0f);
            body->CreateFixture(&right, 0.0f);
        }
    }

    // An upright bar with a second bar lying across its lower end.
    void BuildCrossedBars()
    {
        b2PolygonShape upright;
        upright.SetAsBox(0.25f, 0.5f);
        b2PolygonShape across;
        across.SetAsBox(0.25f, 0.5f, b2Vec2(0.0f, -0.5f), 0.5f * b2_pi);

        for (int32 i = 0; i < e_columnHeight; ++i) {
            b2Body* body = CreateColumnBody(-5.0f, 1.05f, i, true);
            body->CreateFixture(&upright, 2.0f);
            body->CreateFixture(&across, 2.0f);
        }
    }

    // Two triangles, mirror images in the body's y axis.
    void BuildTrianglePairs()
    {
        const b2Vec2 rightHalf[3] = {b2Vec2(0.0f, 0.0f), b2Vec2(0.89451921f, 1.7888083f),
                                     b2Vec2(0.000057518482f, 1.118034f)};
        const b2Vec2 leftHalf[3] = {b2Vec2(-0.89451921f, 1.7888083f), b2Vec2(0.0f, 0.0f),
                                    b2Vec2(-0.000057518482f, 1.118034f)};
        b2PolygonShape triangle1;
        triangle1.Set(rightHalf, 3);
        b2PolygonShape triangle2;
        triangle2.Set(leftHalf, 3);

        for (int32 i = 0; i < e_columnHeight; ++i) {
            b2Body* body = CreateColumnBody(0.0f, 2.05f, i, false);
            body->CreateFixture(&triangle1, 2.0f);
            body->CreateFixture(&triangle2, 2.0f);
        }
    }

    // A bottom with two walls leaning outwards.
    void BuildOpenBox()
    {
        b2PolygonShape bottom;
        bottom.SetAsBox(1.5f, 0.15f);
        b2PolygonShape leftWall;
        leftWall.SetAsBox(0.15f, 2.7f, b2Vec2(-1.45f, 2.35f), 0.2f);
        b2PolygonShape rightWall;
        rightWall.SetAsBox(0.15f, 2.7f, b2Vec2(1.45f, 2.35f), -0.2f);

        b2Body* body = CreateDynamicBody(m_world, b2Vec2(0.0f, 2.0f));
        body->CreateFixture(&bottom, 4.0f);
        body->CreateFixture(&leftWall, 4.0f);
        body->CreateFixture(&rightWall, 4.0f);
    }
};
