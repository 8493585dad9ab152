// Shared pieces of the continuous-collision scene tests.
#pragma once

#include "tests/support/fixture_checks.h"
#include "tests/support/frames.h"
#include "tests/support/scene_cast.h"
#include "tests/support/scene_random.h"
#include "tests/support/scene_text.h"
#include "tests/support/world_probe.h"

#include <vector>

// The dynamic bodies of a world in creation order.
inline std::vector<b2Body*> DynamicBodies(b2World* world)
{
    std::vector<b2Body*> bodies;
    for (b2Body* b : BodiesInCreationOrder(world))
        if (b->GetType() == b2_dynamicBody)
            bodies.push_back(b);
    return bodies;
}

// The eight distance and time-of-impact counters, in the order the lines
// print them.
struct Counters
{
    int32 gjkCalls, gjkIters, gjkMaxIters;
    int32 toiCalls, toiIters, toiMaxIters, toiRootIters, toiMaxRootIters;
};

inline Counters ReadCounters()
{
    return {b2_gjkCalls, b2_gjkIters, b2_gjkMaxIters, b2_toiCalls, b2_toiIters, b2_toiMaxIters, b2_toiRootIters,
            b2_toiMaxRootIters};
}

inline void WriteCounters(const Counters& c)
{
    b2_gjkCalls = c.gjkCalls;
    b2_gjkIters = c.gjkIters;
    b2_gjkMaxIters = c.gjkMaxIters;
    b2_toiCalls = c.toiCalls;
    b2_toiIters = c.toiIters;
    b2_toiMaxIters = c.toiMaxIters;
    b2_toiRootIters = c.toiRootIters;
    b2_toiMaxRootIters = c.toiMaxRootIters;
}

inline bool AllZero(const Counters& c)
{
    return c.gjkCalls == 0 && c.gjkIters == 0 && c.gjkMaxIters == 0 && c.toiCalls == 0 && c.toiIters == 0 &&
           c.toiMaxIters == 0 && c.toiRootIters == 0 && c.toiMaxRootIters == 0;
}
