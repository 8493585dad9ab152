// Every registered scene, built and run for ten seconds of frames with every
// drawing option on, as a user flicking through the list would see it.
#include "tests/support/scene_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<int> AllRows()
{
    std::vector<int> rows;
    for (int i = 0; g_testEntries[i].factory != nullptr; ++i)
        rows.push_back(i);
    return rows;
}

Settings EverythingDrawn()
{
    Settings s;
    s.drawShapes = s.drawJoints = s.drawAABBs = s.drawCOMs = 1;
    s.drawContactPoints = s.drawContactNormals = s.drawContactImpulses = s.drawFrictionImpulses = 1;
    s.drawStats = s.drawProfile = 1;
    return s;
}

bool IsFinite(const b2Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

class AllScenes : public testing::TestWithParam<int>
{
};

TEST_P(AllScenes, RunsSixHundredFramesWithEveryDrawOption)
{
    const TestEntry& row = g_testEntries[GetParam()];
    ::Test* scene = row.factory();
    ASSERT_NE(scene, nullptr);
    Settings settings = EverythingDrawn();
    DrawLog log;
    for (int frame = 0; frame < 600; ++frame) {
        // Log one frame in a hundred, to check the overlay is there.
        bool logged = frame % 100 == 0;
        RunFrame(scene, settings, logged ? &log : nullptr, row.name);
        if (logged) {
            EXPECT_NE(log.FindScreenText("bodies/contacts/joints = "), nullptr) << "frame " << frame;
            EXPECT_NE(log.FindScreenText("broad-phase [ave] (max) = "), nullptr) << "frame " << frame;
        }
        for (b2Body* b = scene->m_world->GetBodyList(); b; b = b->GetNext()) {
            ASSERT_TRUE(IsFinite(b->GetPosition())) << row.name << ", frame " << frame;
            ASSERT_TRUE(std::isfinite(b->GetAngle())) << row.name << ", frame " << frame;
        }
    }
    EXPECT_EQ(scene->m_stepCount, 600);
    delete scene;
}

// The pause line and single steps work in every scene too.
TEST_P(AllScenes, PausesAndSingleSteps)
{
    const TestEntry& row = g_testEntries[GetParam()];
    ::Test* scene = row.factory();
    Settings settings;
    settings.pause = 1;
    DrawLog log;
    RunFrame(scene, settings, &log, row.name);
    EXPECT_EQ(scene->m_stepCount, 0);
    EXPECT_NE(log.FindScreenText("****PAUSED****"), nullptr);
    settings.singleStep = 1;
    RunFrame(scene, settings, nullptr, row.name);
    EXPECT_EQ(scene->m_stepCount, 1);
    delete scene;
}

std::string RowName(const testing::TestParamInfo<int>& info)
{
    std::string name = std::to_string(info.param) + "_";
    for (const char* c = g_testEntries[info.param].name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Registry, AllScenes, testing::ValuesIn(AllRows()), RowName);

} // namespace
