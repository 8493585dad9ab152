// Views of the joint scenes' worlds and ways to run them, for their tests.
#pragma once

#include "tests/catalogue_stacking/scene_cast.h"
#include "tests/catalogue_stacking/world_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// Joints in the order they were created (the world lists the newest first).
inline std::vector<b2Joint*> JointsInCreationOrder(b2World* world)
{
    std::vector<b2Joint*> joints;
    for (b2Joint* j = world->GetJointList(); j; j = j->GetNext())
        joints.push_back(j);
    std::reverse(joints.begin(), joints.end());
    return joints;
}

// Frames as the shell runs them, without the world's own drawing.
inline void RunFrames(Test* scene, int frames)
{
    Settings settings = WithoutWorldDrawing();
    for (int i = 0; i < frames; ++i)
        RunFrame(scene, settings);
}

inline void ExpectNear(const b2Vec2& actual, const b2Vec2& expected, float32 tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}
