// Thirty planks hinged end to end between two ground anchors, with a few
// triangles and balls dropped on them.
#pragma once

#include "scenes/scene_helpers.h"

class Bridge : public Test
{
public:
    enum
    {
        e_plankCount = 30
    };

    Bridge()
    {
        b2Body* ground = CreateFloor(m_world);

        BoxFixtureDef plank(0.5f, 0.125f, 20.0f, 0.2f);
        b2Body* planks[e_plankCount];
        b2Body* last = CreateRevoluteChain(m_world, ground, plank.def, b2Vec2(-15.0f, 5.0f), e_plankCount, planks);
        m_centerPlank = planks[e_plankCount / 2];

        // The far end hangs on the ground too.
        b2RevoluteJointDef jd;
        jd.Initialize(last, ground, b2Vec2(-15.0f + e_plankCount, 5.0f));
        m_world->CreateJoint(&jd);

        DropTrianglesAndBalls(m_world, 3);
    }

    static Test* Create() { return new Bridge; }

    b2Body* m_centerPlank;
};
