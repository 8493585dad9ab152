// The overlay's lines carry their own values: every profile line its own
// phase's current, average and maximum, and the statistics lines the
// world's counts in their places.
#include "tests/framework/scenes.h"
#include "tests/support/scene_driver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct Phase
{
    const char* label;
    float b2Profile::*field;
};

const Phase k_phases[] = {
    {"step", &b2Profile::step},
    {"collide", &b2Profile::collide},
    {"solve", &b2Profile::solve},
    {"solve init", &b2Profile::solveInit},
    {"solve velocity", &b2Profile::solveVelocity},
    {"solve position", &b2Profile::solvePosition},
    {"solveTOI", &b2Profile::solveTOI},
    {"broad-phase", &b2Profile::broadphase},
};

std::string ProfileLine(const char* label, float current, float average, float maximum)
{
    char buffer[160];
    snprintf(buffer, sizeof buffer, "%s [ave] (max) = %5.2f [%6.2f] (%6.2f)", label, double(current), double(average),
             double(maximum));
    return buffer;
}

// Totals and maxima set apart for every phase (and far above what a paused
// frame adds), so that a line showing another phase's or another column's
// value reads differently.
TEST(OverlayValues, EveryProfileLineShowsItsOwnPhase)
{
    BoxOnFloor scene(0.0f);
    const int32 steps = 4;
    scene.m_stepCount = steps;
    for (int i = 0; i < 8; ++i) {
        scene.m_totalProfile.*k_phases[i].field = 40.0f * float(i + 1) + 3.0f;
        scene.m_maxProfile.*k_phases[i].field = 500.0f + 7.0f * float(i) + 0.5f;
    }
    Settings settings;
    settings.drawProfile = 1;
    settings.pause = 1; // keeps the step count
    DrawLog log;
    RunFrame(&scene, settings, &log);

    const b2Profile& now = scene.m_world->GetProfile();
    std::vector<std::string> lines = log.ScreenLines();
    ASSERT_EQ(lines.size(), 1u + 8u + 1u);
    for (int i = 0; i < 8; ++i) {
        const Phase& phase = k_phases[i];
        float total = scene.m_totalProfile.*phase.field;
        float maximum = scene.m_maxProfile.*phase.field;
        EXPECT_NEAR(total, 40.0f * float(i + 1) + 3.0f, 1.0f) << phase.label << ": the paused frame added its time";
        EXPECT_EQ(maximum, 500.0f + 7.0f * float(i) + 0.5f) << phase.label;
        EXPECT_EQ(lines[1 + i], ProfileLine(phase.label, now.*phase.field, total / float(steps), maximum));
    }
}

// After real steps the maxima are the largest step times and the averages
// the totals over the steps, each of its own phase.
TEST(OverlayValues, ProfileMaximaAndTotalsAreKeptPerPhase)
{
    BoxOnFloor scene(4.0f);
    Settings settings;
    b2Profile sum = {}, max = {};
    for (int frame = 0; frame < 30; ++frame) {
        RunFrame(&scene, settings);
        const b2Profile& p = scene.m_world->GetProfile();
        for (const Phase& phase : k_phases) {
            sum.*phase.field += p.*phase.field;
            max.*phase.field = b2Max(max.*phase.field, p.*phase.field);
        }
    }
    for (const Phase& phase : k_phases) {
        EXPECT_FLOAT_EQ(scene.m_totalProfile.*phase.field, sum.*phase.field) << phase.label;
        EXPECT_EQ(scene.m_maxProfile.*phase.field, max.*phase.field) << phase.label;
    }
}

// Six boxes in a row on the floor: seven proxies in the broad phase.
TEST(OverlayValues, StatisticsLinesShowTheWorldsCountsInTheirPlaces)
{
    BoxOnFloor scene(0.0f);
    for (int i = 1; i < 6; ++i)
        scene.AddBox(b2Vec2(2.0f * float(i), 0.5f), b2_dynamicBody);
    b2Body* a = scene.AddBox(b2Vec2(-5.0f, 5.0f), b2_dynamicBody);
    b2Body* b = scene.AddBox(b2Vec2(-8.0f, 5.0f), b2_dynamicBody);
    b2DistanceJointDef jd;
    jd.Initialize(a, b, a->GetPosition(), b->GetPosition());
    scene.m_world->CreateJoint(&jd);
    Settings settings;
    settings.drawStats = 1;
    RunFrame(&scene, settings);
    DrawLog log;
    RunFrame(&scene, settings, &log);

    std::vector<std::string> lines = log.ScreenLines();
    ASSERT_EQ(lines.size(), 3u);
    // Framework ground, floor and eight boxes; each box on the floor touches it.
    EXPECT_EQ(lines[0], "bodies/contacts/joints = 10/6/1");
    b2World* world = scene.m_world;
    ASSERT_EQ(world->GetProxyCount(), 9);
    char expected[128];
    snprintf(expected, sizeof expected, "proxies/height/balance/quality = 9/%d/%d/%g", world->GetTreeHeight(),
             world->GetTreeBalance(), double(world->GetTreeQuality()));
    EXPECT_EQ(lines[1], expected);
    EXPECT_GE(world->GetTreeHeight(), 4) << "nine proxies need four levels";
    EXPECT_NE(world->GetTreeHeight(), world->GetTreeBalance()) << "the probe cannot tell height from balance";
    EXPECT_GT(world->GetTreeQuality(), 1.0f);
}

} // namespace
