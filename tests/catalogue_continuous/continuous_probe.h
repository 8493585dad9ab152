// Shared pieces of the continuous-collision scene tests.
#pragma once

#include "tests/catalogue_stacking/world_probe.h"
#include "tests/support/scene_driver.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

// The scene of a registry row as its own class; null, with a test failure,
// when the title is missing or names another class.
template <class Scene>
std::unique_ptr<Scene> BuildScene(const char* title)
{
    std::unique_ptr<Scene> scene = CreateSceneAs<Scene>(title);
    EXPECT_NE(scene, nullptr) << title << " is not built by the expected class";
    return scene;
}

inline void RunFrames(Test* scene, Settings& settings, int frames)
{
    for (int i = 0; i < frames; ++i)
        RunFrame(scene, settings);
}

// The C library's rand() turned into a unit float, as the scenes do it.
inline float32 UnitFromRand(int r)
{
    return float32(r & 0x7FFF) / 32767.0f;
}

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

// Screen lines of a frame between the top and the title, which the frame
// draws last.
inline std::vector<std::string> LinesBelowTitle(const DrawLog& log, const char* title)
{
    std::vector<std::string> lines = log.ScreenLines();
    EXPECT_FALSE(lines.empty());
    if (lines.empty())
        return lines;
    EXPECT_EQ(lines.back(), title);
    lines.pop_back();
    return lines;
}

// A scene title reduced to letters and digits, for parameterised test names.
inline std::string TestNameOf(const char* title)
{
    std::string name;
    for (const char* c = title; *c; ++c)
        if (isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
}
