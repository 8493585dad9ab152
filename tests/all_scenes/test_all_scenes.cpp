// Every registered scene, built and run for ten seconds of frames with every
// drawing option on, as a user flicking through the list would see it.
#include "tests/support/every_scene.h"
#include "tests/support/scene_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

bool IsFinite(const b2Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Scenes that work on shapes alone and never call the base step: their world
// is never stepped, and the pause line and the overlay never appear.
bool SkipsTheBaseStep(const char* title)
{
    const std::string name = title;
    return name == "PolyCollision" || name == "Dynamic Tree";
}

class AllScenes : public testing::TestWithParam<int>
{
};

TEST_P(AllScenes, RunsSixHundredFramesWithEveryDrawOption)
{
    const TestEntry& row = g_testEntries[GetParam()];
    ::Test* scene = row.factory();
    ASSERT_NE(scene, nullptr);
    const bool overlaid = !SkipsTheBaseStep(row.name);
    Settings settings = EveryDrawingOption();
    DrawLog log;
    for (int frame = 0; frame < 600; ++frame) {
        // Log one frame in a hundred, to check the overlay is there (or, in
        // the scenes without a base step, is not).
        bool logged = frame % 100 == 0;
        RunFrame(scene, settings, logged ? &log : nullptr, row.name);
        if (logged) {
            EXPECT_EQ(log.FindScreenText("bodies/contacts/joints = ") != nullptr, overlaid) << "frame " << frame;
            EXPECT_EQ(log.FindScreenText("broad-phase [ave] (max) = ") != nullptr, overlaid) << "frame " << frame;
        }
        for (b2Body* b = scene->m_world->GetBodyList(); b; b = b->GetNext()) {
            ASSERT_TRUE(IsFinite(b->GetPosition())) << row.name << ", frame " << frame;
            ASSERT_TRUE(std::isfinite(b->GetAngle())) << row.name << ", frame " << frame;
        }
    }
    EXPECT_EQ(scene->m_stepCount, overlaid ? 600 : 0);
    delete scene;
}

// The pause line and single steps work in every scene that runs the base
// step; the others show no pause line and leave the request pending.
TEST_P(AllScenes, PausesAndSingleSteps)
{
    const TestEntry& row = g_testEntries[GetParam()];
    ::Test* scene = row.factory();
    const bool stepped = !SkipsTheBaseStep(row.name);
    Settings settings;
    settings.pause = 1;
    DrawLog log;
    RunFrame(scene, settings, &log, row.name);
    EXPECT_EQ(scene->m_stepCount, 0);
    EXPECT_EQ(log.FindScreenText("****PAUSED****") != nullptr, stepped);
    settings.singleStep = 1;
    RunFrame(scene, settings, nullptr, row.name);
    EXPECT_EQ(scene->m_stepCount, stepped ? 1 : 0);
    // Only the base step takes the single-step request.
    EXPECT_EQ(settings.singleStep, stepped ? 0 : 1);
    delete scene;
}

} // namespace

INSTANTIATE_FOR_EVERY_SCENE(AllScenes);
