// A few scenes of different kinds reach, after 300 steps at 60 Hz from the
// unseeded random stream, the very states this build of the physics reached
// when the hashes below were taken. The other determinism tests compare runs
// of one build with each other, so a fault in stepping that every run shares
// (a setting not reaching the world, a step order changed) passes them;
// these hashes notice it.
//
// When the physics is meant to change (the framework's step, a scene, the
// bridge or the Box2D package), renew the hashes: build the tool and run
//   worldjson run-scene TITLE 300
// for each title below (the tool's process is unseeded, as here), and copy
// each printed hash into this table. Say in the commit why they changed.
#include "scenes/registry.h"
#include "tools/headless.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

const long k_steps = 300;
const float k_hz = 60.0f;

struct Reference
{
    const char* title;
    int bodies;
    const char* hash;
};

// A tutorial car with its own forces, a stack that settles, a motor turning
// many bodies, a wheeled vehicle on springs, a bullet through continuous
// collision, and a chain of revolute joints.
const Reference k_references[] = {
    {"Top-down car", 7, "28ac6361ce21f3c4"},   {"Vertical Stack", 82, "fe9b6e12618be60c"},
    {"Tumbler", 303, "67b129d61073d24f"},      {"Car", 31, "e1cf72ca186d4d97"},
    {"Bullet Test", 4, "98d1eee396af4a47"},    {"Bridge", 37, "e39b3464063d9428"},
};

std::string Hex(uint64_t hash)
{
    char text[17];
    snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

TEST(ReferenceHashes, ScenesReachTheRecordedStates)
{
    for (const Reference& reference : k_references) {
        const TestEntry* row = FindScene(reference.title);
        ASSERT_NE(row, nullptr) << reference.title;
        srand(1); // the stream of a process that never seeds it
        std::unique_ptr<::Test> scene(row->factory());
        headless::RunSceneSteps(scene.get(), k_hz, k_steps);
        headless::BodiesHash state = headless::HashBodies(*scene->m_world);
        EXPECT_EQ(state.bodies, reference.bodies) << reference.title;
        EXPECT_EQ(Hex(state.hash), reference.hash)
            << reference.title << ": if the physics was meant to change, renew the table (see the top of "
            << "this file)";
    }
}

} // namespace
