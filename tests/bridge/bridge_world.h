// Small worlds for the bridge tests: a world, bodies in one line, stepping.
#pragma once

#include "physics/compat.h"

#include <memory>

namespace bridge_test {

const float kTimeStep = 1.0f / 60.0f;

// Deleted through the bridge, which drops what it kept for the world.
struct WorldDeleter
{
    void operator()(b2World* world) const { compat::DestroyWorld(world); }
};
using WorldPtr = std::unique_ptr<b2World, WorldDeleter>;

inline WorldPtr MakeWorld(b2Vec2 gravity = b2Vec2(0.0f, -10.0f))
{
    return WorldPtr(new b2World(gravity));
}

inline b2Body* StaticBody(b2World& world, b2Vec2 position = b2Vec2(0.0f, 0.0f))
{
    b2BodyDef def;
    def.position = position;
    return world.CreateBody(&def);
}

inline b2Body* StaticBox(b2World& world, b2Vec2 position, float halfWidth, float halfHeight)
{
    b2Body* body = StaticBody(world, position);
    b2PolygonShape box;
    box.SetAsBox(halfWidth, halfHeight);
    body->CreateFixture(&box, 0.0f);
    return body;
}

inline b2Body* DynamicBox(b2World& world, b2Vec2 position, float halfWidth = 0.5f, float halfHeight = 0.5f,
                          float density = 1.0f)
{
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = position;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(halfWidth, halfHeight);
    body->CreateFixture(&box, density);
    return body;
}

inline b2Body* DynamicBall(b2World& world, b2Vec2 position, float radius = 0.5f, float density = 1.0f)
{
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = position;
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = radius;
    body->CreateFixture(&circle, density);
    return body;
}

inline void Step(b2World& world, float seconds)
{
    int steps = int(seconds / kTimeStep + 0.5f);
    for (int i = 0; i < steps; ++i)
        world.Step(kTimeStep, 8, 3);
}

// Mean period of a signal sampled once per step, from the times at which it
// changes sign (two crossings per period); 0 when it crosses fewer than 3 times.
template <class Signal>
float MeasurePeriod(b2World& world, float seconds, Signal signal)
{
    int steps = int(seconds / kTimeStep + 0.5f);
    float previous = signal();
    float firstCrossing = 0.0f, lastCrossing = 0.0f;
    int crossings = 0;
    for (int i = 1; i <= steps; ++i) {
        world.Step(kTimeStep, 8, 3);
        float value = signal();
        if ((previous < 0.0f) != (value < 0.0f)) {
            // Interpolate the crossing inside the step.
            float t = (i - 1 + previous / (previous - value)) * kTimeStep;
            if (crossings == 0)
                firstCrossing = t;
            lastCrossing = t;
            ++crossings;
        }
        previous = value;
    }
    if (crossings < 3)
        return 0.0f;
    return 2.0f * (lastCrossing - firstCrossing) / float(crossings - 1);
}

} // namespace bridge_test
