// After each step the lighter body of every touching pair is destroyed.
#pragma once

#include "scenes/scene_helpers.h"

#include <algorithm>
#include <functional>

class CollisionProcessing : public Test
{
public:
    // At most this many bodies are picked for destruction in one step.
    static constexpr int32 k_maxDoomed = 6;

    CollisionProcessing()
    {
        CreateFloor(m_world, 50.0f);

        b2Vec2 triangle[3] = {b2Vec2(-1.0f, 0.0f), b2Vec2(1.0f, 0.0f), b2Vec2(0.0f, 2.0f)};
        b2PolygonShape polygon;
        polygon.Set(triangle, 3);
        DropShape(polygon);

        for (b2Vec2& v : triangle)
            v *= 2.0f;
        polygon.Set(triangle, 3);
        DropShape(polygon);

        polygon.SetAsBox(1.0f, 0.5f);
        DropShape(polygon);
        polygon.SetAsBox(2.0f, 1.0f);
        DropShape(polygon);

        b2CircleShape circle;
        circle.m_radius = 1.0f;
        DropShape(circle);
        circle.m_radius = 2.0f;
        DropShape(circle);
    }

    void Step(Settings* settings) override
    {
        Test::Step(settings);

        b2Body* doomed[k_maxDoomed];
        int32 count = CollectDoomed(doomed);

        // A body can be picked by several points: destroy it once.
        std::sort(doomed, doomed + count, std::less<b2Body*>());
        for (int32 i = 0; i < count; ++i) {
            if (i > 0 && doomed[i] == doomed[i - 1])
                continue;
            if (doomed[i] != m_bomb)
                m_world->DestroyBody(doomed[i]);
        }
    }

    static Test* Create() { return new CollisionProcessing; }

private:
    // One dynamic body with this shape at a random spot above the ground.
    void DropShape(const b2Shape& shape)
    {
        // Two statements, so y takes the first random number and x the second.
        float32 y = RandomInRange(2.0f, 35.0f);
        float32 x = RandomInRange(-5.0f, 5.0f);
        b2Body* body = CreateDynamicBody(m_world, b2Vec2(x, y));
        body->CreateFixture(&shape, 1.0f);
    }

    // The lighter body of each recorded point between two bodies with mass
    // (the one of fixture B on equal mass), in recording order, up to
    // k_maxDoomed of them.
    int32 CollectDoomed(b2Body** doomed) const
    {
        int32 count = 0;
        for (int32 i = 0; i < m_pointCount && count < k_maxDoomed; ++i) {
            b2Body* bodyA = m_points[i].fixtureA->GetBody();
            b2Body* bodyB = m_points[i].fixtureB->GetBody();
            float32 massA = bodyA->GetMass();
            float32 massB = bodyB->GetMass();
            if (massA > 0.0f && massB > 0.0f)
                doomed[count++] = massB > massA ? bodyA : bodyB;
        }
        return count;
    }
};
