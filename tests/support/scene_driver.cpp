/*
 * Builds scenes through the registry's factories and runs them frame by frame for tests. A frame
 * may get a recording target for its own span, so the log it fills holds that frame alone.
 */
#include "tests/support/scene_driver.h"

#include <memory>
#include <gtest/gtest.h>

std::unique_ptr<Test> CreateScene(const std::string& title)
{
    int index = FindSceneIndex(title.c_str());
    EXPECT_GE(index, 0) << "no scene titled " << title;
    // EXPECT_GE reports but does not return, so this keeps a negative index out of the table.
    if (index < 0)
        return nullptr;
    return std::unique_ptr<Test>(g_testEntries[index].factory());
}

Settings WithoutWorldDrawing()
{
    Settings settings;
    settings.drawShapes = 0;
    settings.drawJoints = 0;
    return settings;
}

Settings EveryDrawingOption()
{
    Settings s;
    s.drawShapes = s.drawJoints = s.drawAABBs = s.drawCOMs = 1;
    s.drawContactPoints = s.drawContactNormals = s.drawContactImpulses = s.drawFrictionImpulses = 1;
    s.drawStats = s.drawProfile = 1;
    return s;
}

void RunFrame(Test* test, Settings& settings, DrawLog* log, const char* title)
{
    // Declared out here so that it lives until the title is drawn.
    std::unique_ptr<RecordingTarget> recording;
    if (log) {
        log->Clear();
        recording.reset(new RecordingTarget(*log));
    }
    StartFrame();
    StepSceneFrame(test, &settings);
    test->DrawTitle(5, 15, title);
}

int CountFixtures(b2World* world)
{
    int n = 0;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            ++n;
    return n;
}
