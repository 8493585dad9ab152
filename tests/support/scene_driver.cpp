/*
 * Finds scenes by title in the g_testEntries table, builds them through the row's factory and runs
 * single frames, optionally recording what they draw.
 */
#include "tests/support/scene_driver.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

int FindSceneIndex(const std::string& title)
{
    for (int i = 0; g_testEntries[i].factory != nullptr; ++i)
        if (title == g_testEntries[i].name)
            return i;
    return -1;
}

std::unique_ptr<Test> CreateScene(const std::string& title)
{
    int index = FindSceneIndex(title);
    EXPECT_GE(index, 0) << "no scene titled " << title;
    // EXPECT_GE records the failure but does not return, so -1 must be stopped before it indexes
    // the table.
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

void RunFrame(Test* test, Settings& settings, DrawLog* log, const char* title)
{
    if (log)
        log->Clear();
    SetDrawLog(log);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    test->m_textLine = 30;
    test->Step(&settings);
    test->DrawTitle(5, 15, title);
    // Detach the log, which may be a caller's local, so nothing drawn later is written to it.
    SetDrawLog(nullptr);
}

int CountFixtures(b2World* world)
{
    int n = 0;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            ++n;
    return n;
}
