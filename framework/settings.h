// Solver and drawing options shared by the control panel and every scene.
#pragma once

#include "physics/compat.h"

struct Settings
{
    b2Vec2 viewCenter = b2Vec2(0.0f, 20.0f);
    // Step uses 1 / hz as its time step, and 0 when this is not positive.
    float hz = 60.0f;
    int32 velocityIterations = 8;
    int32 positionIterations = 3;
    // Step multiplies the shape, joint, AABB and COM switches by flag bits, so they must be 0 or
    // 1.
    int32 drawShapes = 1;
    int32 drawJoints = 1;
    int32 drawAABBs = 0;
    int32 drawContactPoints = 0;
    int32 drawContactNormals = 0;
    int32 drawContactImpulses = 0;
    int32 drawFrictionImpulses = 0;
    int32 drawCOMs = 0;
    int32 drawStats = 0;
    int32 drawProfile = 0;
    int32 enableWarmStarting = 1;
    int32 enableContinuous = 1;
    int32 enableSubStepping = 0;
    int32 enableSleep = 1;
    int32 pause = 0;
    int32 singleStep = 0;
};
