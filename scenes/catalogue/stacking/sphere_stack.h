// A column of ten spheres thrown down onto the floor at 50 m/s.
#pragma once

#include "scenes/scene_helpers.h"

// Gives every sphere its place and its downward velocity in the constructor; stepping is left to
// Test.
class SphereStack : public Test
{
public:
    enum
    {
        e_count = 10
    };

    SphereStack()
    {
        CreateFloor(m_world);

        b2CircleShape circle;
        circle.m_radius = 1.0f;
        for (int32 i = 0; i < e_count; ++i) {
            // Radius 1 and spacing 3 leave gaps of 1 between spheres: centres run from y = 4 to y
            // = 31.
            m_spheres[i] = CreateDynamicBody(m_world, b2Vec2(0.0f, 4.0f + 3.0f * i));
            m_spheres[i]->CreateFixture(&circle, 1.0f);
            m_spheres[i]->SetLinearVelocity(b2Vec2(0.0f, -50.0f));
        }
    }

    void Step(Settings* settings) override { Test::Step(settings); }

    static Test* Create() { return new SphereStack; }

    b2Body* m_spheres[e_count];
};
