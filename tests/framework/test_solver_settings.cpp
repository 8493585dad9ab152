// The solver settings reach the world as the settings say: a framework frame
// moves the bodies exactly as a bare world stepped with the expected
// arguments does, and differently from one stepped with plausible mistakes
// (iterations swapped, the default time step, a switch left as it was).
#include "tests/framework/scenes.h"
#include "tests/support/scene_driver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int k_frames = 90;

// A box alone on the floor (it falls asleep when sleeping is allowed), a
// leaning column of boxes (sensitive to the iteration counts and to warm
// starting) and a small fast box falling onto it (sensitive to continuous
// collision and sub-stepping).
class SolverProbe : public BoxOnFloor
{
public:
    SolverProbe() : BoxOnFloor(0.0f)
    {
        for (int i = 1; i < 6; ++i)
            AddBox(b2Vec2(10.0f + 0.05f * i, 0.5f + 1.0f * (i - 1)), b2_dynamicBody);
        b2Body* bullet = AddBox(b2Vec2(10.3f, 14.0f), b2_dynamicBody, 0.1f);
        bullet->SetLinearVelocity(b2Vec2(0.0f, -400.0f));
    }
};

// Every body's position, angle and speeds, in list order.
std::vector<float> StateOf(b2World* world)
{
    std::vector<float> state;
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        state.insert(state.end(), {b->GetPosition().x, b->GetPosition().y, b->GetAngle(),
                                   b->GetLinearVelocity().x, b->GetLinearVelocity().y, b->GetAngularVelocity()});
        state.push_back(b->IsAwake() ? 1.0f : 0.0f);
    }
    return state;
}

// The probe after k_frames framework frames with these settings.
std::vector<float> ThroughTheFramework(Settings settings)
{
    SolverProbe scene;
    for (int i = 0; i < k_frames; ++i)
        RunFrame(&scene, settings);
    return StateOf(scene.m_world);
}

struct BareStep
{
    float timeStep = 1.0f / 60.0f;
    int32 velocityIterations = 8;
    int32 positionIterations = 3;
    bool warmStarting = true;
    bool continuous = true;
    bool subStepping = false;
    bool sleep = true;
};

// The probe after k_frames steps of its world alone, with these arguments.
std::vector<float> Bare(const BareStep& step)
{
    SolverProbe scene;
    b2World* world = scene.m_world;
    world->SetWarmStarting(step.warmStarting);
    world->SetContinuousPhysics(step.continuous);
    world->SetSubStepping(step.subStepping);
    world->SetAllowSleeping(step.sleep);
    for (int i = 0; i < k_frames; ++i)
        compat::StepWorld(world, step.timeStep, step.velocityIterations, step.positionIterations);
    return StateOf(world);
}

TEST(SolverSettings, IterationCountsReachTheWorldInTheirOwnPlaces)
{
    Settings settings;
    settings.velocityIterations = 2;
    settings.positionIterations = 17;
    BareStep expected;
    expected.velocityIterations = 2;
    expected.positionIterations = 17;
    BareStep swapped = expected;
    swapped.velocityIterations = 17;
    swapped.positionIterations = 2;

    std::vector<float> framework = ThroughTheFramework(settings);
    ASSERT_NE(Bare(expected), Bare(swapped)) << "the probe cannot tell the counts apart";
    EXPECT_EQ(framework, Bare(expected));
    EXPECT_NE(framework, Bare(swapped));
}

TEST(SolverSettings, TheTimeStepIsOneOverTheHertzSetting)
{
    for (float hz : {30.0f, 60.0f, 120.0f}) {
        Settings settings;
        settings.hz = hz;
        BareStep expected;
        expected.timeStep = 1.0f / hz;
        std::vector<float> framework = ThroughTheFramework(settings);
        EXPECT_EQ(framework, Bare(expected)) << "hz " << hz;
        if (hz != 60.0f) {
            BareStep sixty;
            EXPECT_NE(framework, Bare(sixty)) << "hz " << hz << " stepped at 1/60";
        }
    }
}

// Each switch alone in each of its positions, with the others at their
// defaults: the world's own flag and its motion both follow it.
TEST(SolverSettings, EachSwitchReachesTheWorldInBothPositions)
{
    struct Switch
    {
        const char* name;
        int32 Settings::*setting;
        bool BareStep::*bare;
        bool (b2World::*flag)() const;
    };
    const Switch switches[] = {
        {"warm starting", &Settings::enableWarmStarting, &BareStep::warmStarting, &b2World::GetWarmStarting},
        {"continuous", &Settings::enableContinuous, &BareStep::continuous, &b2World::GetContinuousPhysics},
        {"sub-stepping", &Settings::enableSubStepping, &BareStep::subStepping, &b2World::GetSubStepping},
        {"sleep", &Settings::enableSleep, &BareStep::sleep, &b2World::GetAllowSleeping},
    };
    for (const Switch& s : switches) {
        for (bool on : {false, true}) {
            Settings settings;
            settings.*s.setting = on ? 1 : 0;
            BareStep expected;
            expected.*s.bare = on;
            BareStep other = expected;
            other.*s.bare = !on;

            SolverProbe scene;
            RunFrame(&scene, settings);
            EXPECT_EQ((scene.m_world->*s.flag)(), on) << s.name << (on ? " on" : " off");

            std::vector<float> framework = ThroughTheFramework(settings);
            EXPECT_EQ(framework, Bare(expected)) << s.name << (on ? " on" : " off");
            EXPECT_NE(framework, Bare(other)) << s.name << (on ? " on" : " off") << " moved as the other position";
        }
    }
}

// A switch turned during a run takes effect from the next frame, both ways.
TEST(SolverSettings, SwitchesFollowChangesDuringARun)
{
    SolverProbe scene;
    Settings settings;
    int32 Settings::*const all[] = {&Settings::enableWarmStarting, &Settings::enableContinuous,
                                    &Settings::enableSubStepping, &Settings::enableSleep};
    for (int round = 0; round < 2; ++round) {
        for (int32 Settings::*s : all)
            settings.*s = !(settings.*s);
        RunFrame(&scene, settings);
        EXPECT_EQ(scene.m_world->GetWarmStarting(), settings.enableWarmStarting != 0) << "round " << round;
        EXPECT_EQ(scene.m_world->GetContinuousPhysics(), settings.enableContinuous != 0) << "round " << round;
        EXPECT_EQ(scene.m_world->GetSubStepping(), settings.enableSubStepping != 0) << "round " << round;
        EXPECT_EQ(scene.m_world->GetAllowSleeping(), settings.enableSleep != 0) << "round " << round;
    }
}

} // namespace
