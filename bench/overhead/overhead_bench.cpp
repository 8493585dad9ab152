// The framework's cost over a bare world step, in instructions.
//
// Run under valgrind's callgrind (scripts/bench does), which counts the
// instructions of each measured stretch exactly, whatever else the machine
// is doing. For every scene copies are built from the same random seed: one
// stepped by Test::Step with drawing off, one whose world is stepped by
// b2World::Step alone, without the framework's contact listener. Each
// stretch of steps ends in a callgrind dump named "framework/<title>" or
// "bare/<title>"; scripts/overhead-table turns the dumps into the table.
// The first steps of a scene are measured, while its bodies are awake.
//
// Some scenes steer their motion from contact callbacks of their own (a
// conveyor belt's surface speed, a one-sided platform). Without them the
// bare world would move differently, so when it ends in another state the
// bare stretch is measured again on a third copy that keeps the scene's
// callbacks, with the framework's recording of contact points switched off
// (a full record takes no more points); its dump is "bare-callbacks/<title>".
//
// A row "(empty world)" measures the fixed cost of a step: the framework
// around a world with nothing in it.
//
// Outside valgrind the program only runs the steps.
#include "scenes/registry.h"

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

// Whether two worlds built alike stand in the same state, bit for bit.
bool SameMotion(b2World* a, b2World* b)
{
    const b2Body* x = a->GetBodyList();
    const b2Body* y = b->GetBodyList();
    for (; x && y; x = x->GetNext(), y = y->GetNext()) {
        const b2Transform& p = x->GetTransform();
        const b2Transform& q = y->GetTransform();
        const b2Vec2 v = x->GetLinearVelocity(), w = y->GetLinearVelocity();
        if (memcmp(&p, &q, sizeof p) != 0 || memcmp(&v, &w, sizeof v) != 0 ||
            x->GetAngularVelocity() != y->GetAngularVelocity())
            return false;
    }
    return x == nullptr && y == nullptr;
}

void StepBare(Test* scene, const Settings& settings, bool recordNothing)
{
    const float dt = 1.0f / settings.hz;
    for (int i = 0; i < k_steps; ++i) {
        if (recordNothing)
            scene->m_pointCount = k_maxContactPoints;
        compat::StepWorld(scene->m_world, dt, settings.velocityIterations, settings.positionIterations);
    }
}

void Measure(const char* title, Test* (*create)())
{
    srand(0);
    Test* framework = create();
    srand(0);
    Test* bare = create();
    srand(0);
    Test* bareWithCallbacks = create();
    // The bare world keeps Box2D's own do-nothing listener, as a program
    // without the framework would.
    static b2ContactListener noListener;
    bare->m_world->SetContactListener(&noListener);
    // Drawing off: the framework's own renderer with no flags, also for
    // scenes that install a renderer of their own.
    compat::SetDebugDraw(framework->m_world, &framework->m_debugDraw);
    Settings settings = WithoutDrawing();

    // Named strings: the request reads the text after the argument expression ends.
    const std::string frameworkDump = std::string("framework/") + title;
    const std::string bareDump = std::string("bare/") + title;
    const std::string callbacksDump = std::string("bare-callbacks/") + title;
    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < k_steps; ++i) {
        framework->m_textLine = 30;
        framework->Test::Step(&settings);
    }
    CALLGRIND_DUMP_STATS_AT(frameworkDump.c_str());
    StepBare(bare, settings, false);
    if (SameMotion(framework->m_world, bare->m_world)) {
        CALLGRIND_DUMP_STATS_AT(bareDump.c_str());
    } else {
        CALLGRIND_ZERO_STATS;
        StepBare(bareWithCallbacks, settings, true);
        CALLGRIND_DUMP_STATS_AT(callbacksDump.c_str());
        if (!SameMotion(framework->m_world, bareWithCallbacks->m_world))
            fprintf(stderr, "%s: the bare world moves differently even with the scene's callbacks\n", title);
    }

    delete framework;
    delete bare;
    delete bareWithCallbacks;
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
    for (int row = 0; row < SceneCount(); ++row)
        if (wanted(g_testEntries[row].name))
            Measure(g_testEntries[row].name, g_testEntries[row].factory);
    printf("steps per stretch: %d\n", k_steps);
    return 0;
}
