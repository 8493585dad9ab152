// A brick pyramid of 210 boxes on the floor.
#pragma once

#include "scenes/scene_helpers.h"

class Pyramid : public Test
{
public:
    Pyramid()
    {
        CreateFloor(m_world);
        BuildBoxPyramid(m_world);
    }

    void Step(Settings* settings) override { Test::Step(settings); }

    static Test* Create() { return new Pyramid; }
};
