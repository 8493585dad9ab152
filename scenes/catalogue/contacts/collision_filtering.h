// Collision groups, categories and masks decide which shapes collide with which.
#pragma once

#include "scenes/scene_helpers.h"

class CollisionFiltering : public Test
{
public:
    // Group indices: a shared positive group always collides, a shared
    // negative one never does; other pairs fall back to category and mask.
    static constexpr int16 k_smallGroup = 1;
    static constexpr int16 k_largeGroup = -1;

    static constexpr uint16 k_triangleCategory = 0x0002;
    static constexpr uint16 k_boxCategory = 0x0004;
    static constexpr uint16 k_circleCategory = 0x0008;

    static constexpr uint16 k_triangleMask = 0xFFFF;
    static constexpr uint16 k_boxMask = 0xFFFF ^ k_triangleCategory;
    static constexpr uint16 k_circleMask = 0xFFFF;

    CollisionFiltering()
    {
        CreateFloor(m_world)->GetFixtureList()->SetFriction(0.3f);

        b2Body* largeTriangle = BuildTriangles();
        BuildJointedBox(largeTriangle);
        BuildBoxes();
        BuildCircles();
    }

    static Test* Create() { return new CollisionFiltering; }

private:
    static b2FixtureDef FilteredFixture(const b2Shape* shape, uint16 category, uint16 mask, int16 group)
    {
        b2FixtureDef fd;
        fd.shape = shape;
        fd.density = 1.0f;
        fd.filter.categoryBits = category;
        fd.filter.maskBits = mask;
        fd.filter.groupIndex = group;
        return fd;
    }

    // A small triangle and, above it, one twice its size that cannot turn.
    // Returns the large one.
    b2Body* BuildTriangles()
    {
        b2Vec2 vertices[3] = {b2Vec2(-1.0f, 0.0f), b2Vec2(1.0f, 0.0f), b2Vec2(0.0f, 2.0f)};
        b2PolygonShape triangle;
        triangle.Set(vertices, 3);
        b2FixtureDef small = FilteredFixture(&triangle, k_triangleCategory, k_triangleMask, k_smallGroup);
        CreateDynamicBody(m_world, b2Vec2(-5.0f, 2.0f))->CreateFixture(&small);

        for (b2Vec2& v : vertices)
            v *= 2.0f;
        triangle.Set(vertices, 3);
        b2FixtureDef large = FilteredFixture(&triangle, k_triangleCategory, k_triangleMask, k_largeGroup);
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(-5.0f, 6.0f);
        bd.fixedRotation = true;
        b2Body* body = m_world->CreateBody(&bd);
        body->CreateFixture(&large);
        return body;
    }

    // A box with the default filter on a vertical slider on the large
    // triangle's tip; the joint keeps the pair from colliding.
    void BuildJointedBox(b2Body* largeTriangle)
    {
        b2PolygonShape box;
        box.SetAsBox(0.5f, 1.0f);
        b2Body* body = CreateDynamicBody(m_world, b2Vec2(-5.0f, 10.0f));
        body->CreateFixture(&box, 1.0f);

        b2PrismaticJointDef jd;
        jd.bodyA = largeTriangle;
        jd.bodyB = body;
        jd.enableLimit = true;
        jd.localAnchorA.Set(0.0f, 4.0f);
        jd.localAnchorB.SetZero();
        jd.localAxisA.Set(0.0f, 1.0f);
        jd.lowerTranslation = -1.0f;
        jd.upperTranslation = 1.0f;
        m_world->CreateJoint(&jd);
    }

    void BuildBoxes()
    {
        b2PolygonShape box;
        box.SetAsBox(1.0f, 0.5f);
        b2FixtureDef small = FilteredFixture(&box, k_boxCategory, k_boxMask, k_smallGroup);
        small.restitution = 0.1f;
        CreateDynamicBody(m_world, b2Vec2(0.0f, 2.0f))->CreateFixture(&small);

        box.SetAsBox(2.0f, 1.0f);
        b2FixtureDef large = FilteredFixture(&box, k_boxCategory, k_boxMask, k_largeGroup);
        large.restitution = 0.1f;
        CreateDynamicBody(m_world, b2Vec2(0.0f, 6.0f))->CreateFixture(&large);
    }

    void BuildCircles()
    {
        b2CircleShape circle;
        circle.m_radius = 1.0f;
        b2FixtureDef small = FilteredFixture(&circle, k_circleCategory, k_circleMask, k_smallGroup);
        CreateDynamicBody(m_world, b2Vec2(5.0f, 2.0f))->CreateFixture(&small);

        circle.m_radius = 2.0f;
        b2FixtureDef large = FilteredFixture(&circle, k_circleCategory, k_circleMask, k_largeGroup);
        CreateDynamicBody(m_world, b2Vec2(5.0f, 6.0f))->CreateFixture(&large);
    }
};
