// Seven balls of increasing restitution dropped onto the floor.
#pragma once

#include "scenes/scene_helpers.h"

// Drops balls that differ only in restitution and starting x, so their bounces can be compared
// side by side.
class VaryingRestitution : public Test
{
public:
    VaryingRestitution()
    {
        CreateFloor(m_world);

        const float32 restitution[] = {0.0f, 0.1f, 0.3f, 0.5f, 0.75f, 0.9f, 1.0f};
        b2CircleShape circle;
        circle.m_radius = 1.0f;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1.0f;
        fd.friction = 0.2f;
        for (int32 i = 0; i < 7; ++i) {
            b2Body* body = CreateDynamicBody(m_world, b2Vec2(-10.0f + 3.0f * i, 20.0f));
            // Must be set before CreateFixture, which takes the value from the shared definition
            // at that moment.
            fd.restitution = restitution[i];
            body->CreateFixture(&fd);
        }
    }

    static Test* Create() { return new VaryingRestitution; }
};
