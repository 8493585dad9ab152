// The framework's cost over a bare world step, in instructions.
//
// Run under valgrind's callgrind (scripts/bench does), which counts the
// instructions of each measured stretch exactly, whatever else the machine
// is doing. For every scene two copies are built from the same random seed:
// one stepped by Test::Step with drawing off, one whose world is stepped by
// b2World::Step alone, without the framework's contact listener. Each
// stretch of steps ends in a callgrind dump named "framework/<title>" or
// "bare/<title>"; scripts/overhead-table turns the dumps into the table.
// The first steps of a scene are measured, while its bodies are awake.
//
// A row "(empty world)" measures the fixed cost of a step: the framework
// around a world with nothing in it.
//
// Outside valgrind the program only runs the steps.
#include "framework/test.h"

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const int k_steps = 120;

Settings WithoutDrawing()
{
    Settings settings;
    settings.drawShapes = 0;
    settings.drawJoints = 0;
    return settings;
}

void Measure(const char* title, Test* (*create)())
{
    srand(0);
    Test* framework = create();
    srand(0);
    Test* bare = create();
    // The bare world keeps Box2D's own do-nothing listener, as a program
    // without the framework would.
    static b2ContactListener noListener;
    bare->m_world->SetContactListener(&noListener);
    // Drawing off: the framework's own renderer with no flags, also for
    // scenes that install a renderer of their own.
    framework->m_world->SetDebugDraw(&framework->m_debugDraw);
    Settings settings = WithoutDrawing();
    const float dt = 1.0f / settings.hz;

    // Named strings: the request reads the text after the argument expression ends.
    const std::string frameworkDump = std::string("framework/") + title;
    const std::string bareDump = std::string("bare/") + title;
    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < k_steps; ++i) {
        framework->m_textLine = 30;
        framework->Test::Step(&settings);
    }
    CALLGRIND_DUMP_STATS_AT(frameworkDump.c_str());
    for (int i = 0; i < k_steps; ++i)
        bare->m_world->Step(dt, settings.velocityIterations, settings.positionIterations);
    CALLGRIND_DUMP_STATS_AT(bareDump.c_str());

    delete framework;
    delete bare;
}

Test* CreateEmpty() { return new Test; }

} // namespace

// Arguments: substrings of titles to measure (none: every scene).
int main(int argc, char** argv)
{
    auto wanted = [&](const char* title) {
        if (argc < 2)
            return true;
        for (int i = 1; i < argc; ++i)
            if (strstr(title, argv[i]))
                return true;
        return false;
    };
    if (wanted("(empty world)"))
        Measure("(empty world)", CreateEmpty);
    for (int row = 0; g_testEntries[row].factory != nullptr; ++row)
        if (wanted(g_testEntries[row].name))
            Measure(g_testEntries[row].name, g_testEntries[row].factory);
    printf("steps per stretch: %d\n", k_steps);
    return 0;
}
