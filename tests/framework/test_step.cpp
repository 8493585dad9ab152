/*
 * Checks what one framework frame does to the world: whether it moves bodies, whether it counts as
 * a step, and which Settings reach the world and the debug drawing. A step count, a box position
 * or a contact count serves as evidence, since a frame can step the world without letting time
 * pass. The remaining tests pin the state after construction, the default Settings and the random
 * helpers.
 */
#include "tests/framework/scenes.h"
#include "tests/support/scene_driver.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The contact shows that the world was stepped, while the unchanged position and count show that
// the time step was zero. A negative rate must behave like 0, not run time backwards.
TEST(TestStep, ZeroOrNegativeHertzStepsTheWorldWithoutMovingOrCounting)
{
    for (float hz : {0.0f, -30.0f}) {
        BoxOnFloor scene(-0.1f); // overlapping the floor, so a step makes a contact
        Settings settings;
        settings.hz = hz;
        b2Vec2 start = scene.box->GetPosition();
        RunFrame(&scene, settings);
        EXPECT_EQ(scene.m_stepCount, 0) << "hz " << hz;
        EXPECT_EQ(scene.box->GetPosition(), start) << "hz " << hz;
        EXPECT_EQ(scene.m_world->GetContactCount(), 1) << "the world was not stepped at hz " << hz;
    }
}

TEST(TestStep, PositiveHertzCountsSteps)
{
    BoxOnFloor scene(5.0f);
    Settings settings;
    for (int i = 0; i < 3; ++i)
        RunFrame(&scene, settings);
    EXPECT_EQ(scene.m_stepCount, 3);
    EXPECT_LT(scene.box->GetPosition().y, 5.5f);
}

// The pause line takes y = 30 and pushes the statistics down by 15, to 45.
TEST(TestStep, PauseFreezesAndDrawsThePauseLineFirst)
{
    BoxOnFloor scene(5.0f);
    Settings settings;
    settings.pause = 1;
    settings.drawStats = 1;
    DrawLog log;
    RunFrame(&scene, settings, &log);
    EXPECT_EQ(scene.m_stepCount, 0);
    EXPECT_FLOAT_EQ(scene.box->GetPosition().y, 5.5f);
    // Stops here on an empty log, because front() further down needs at least one line.
    ASSERT_FALSE(log.calls.empty());
    const DrawCall* pause = log.FindScreenText("****PAUSED****");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->x, 5);
    EXPECT_EQ(pause->y, 30);
    EXPECT_EQ(log.ScreenLines().front(), "****PAUSED****");
    EXPECT_EQ(log.FindScreenText("bodies/")->y, 45);
}

TEST(TestStep, SingleStepWhilePausedTakesExactlyOneStep)
{
    BoxOnFloor paused(5.0f), running(5.0f);
    Settings settings;
    settings.pause = 1;
    settings.singleStep = 1;
    DrawLog log;
    RunFrame(&paused, settings, &log);
    // The frame clears the flag in the caller's own Settings, which is what makes the request last
    // for a single frame.
    EXPECT_EQ(settings.singleStep, 0);
    EXPECT_EQ(paused.m_stepCount, 1);
    EXPECT_NE(log.FindScreenText("****PAUSED****"), nullptr);

    Settings normal;
    RunFrame(&running, normal);
    // Exact equality holds because both scenes start alike and take one step of the same length; a
    // shortened single step would differ.
    EXPECT_EQ(paused.box->GetPosition(), running.box->GetPosition());

    // Reuses the same settings: pause is still 1 and singleStep is now 0.
    RunFrame(&paused, settings);
    EXPECT_EQ(paused.m_stepCount, 1) << "a second paused frame must not step";
}

// A running frame steps anyway and leaves the request pending; the first paused frame then uses it
// up, taking the count from 1 to 2.
TEST(TestStep, SingleStepWithoutPauseWaitsForTheFirstPausedFrame)
{
    BoxOnFloor scene(5.0f);
    Settings settings;
    settings.singleStep = 1;
    RunFrame(&scene, settings);
    EXPECT_EQ(settings.singleStep, 1);
    EXPECT_EQ(scene.m_stepCount, 1);
    settings.pause = 1;
    RunFrame(&scene, settings);
    EXPECT_EQ(settings.singleStep, 0);
    EXPECT_EQ(scene.m_stepCount, 2);
}

TEST(TestStep, WorldSwitchesFollowTheSettings)
{
    BoxOnFloor scene;
    Settings settings;
    // Each value is the opposite of its default, so a switch that was not passed on would show.
    settings.enableSleep = 0;
    settings.enableWarmStarting = 0;
    settings.enableContinuous = 0;
    settings.enableSubStepping = 1;
    RunFrame(&scene, settings);
    EXPECT_FALSE(scene.m_world->GetAllowSleeping());
    EXPECT_FALSE(scene.m_world->GetWarmStarting());
    EXPECT_FALSE(scene.m_world->GetContinuousPhysics());
    EXPECT_TRUE(scene.m_world->GetSubStepping());
}

TEST(TestStep, DrawFlagsFollowTheSettingsAndNeverDrawPairs)
{
    BoxOnFloor scene;
    Settings settings;
    settings.drawShapes = 0;
    settings.drawJoints = 1;
    settings.drawAABBs = 1;
    settings.drawCOMs = 1;
    RunFrame(&scene, settings);
    // Compares the whole mask, so a stray shape or pair bit fails as surely as a missing one.
    EXPECT_EQ(scene.m_debugDraw.GetFlags(),
              uint32(b2Draw::e_jointBit | b2Draw::e_aabbBit | b2Draw::e_centerOfMassBit));
}

TEST(TestStep, TheConstructorBuildsTheGroundBodyAndNeedsNoDrawing)
{
    DrawLog log;
    // The target is in place only while the scene is constructed. The scene's type needs the
    // leading :: because inside a TEST body plain Test means the GoogleTest base class.
    auto recording = std::make_unique<RecordingTarget>(log);
    ::Test scene;
    recording.reset();
    EXPECT_TRUE(log.calls.empty());
    ASSERT_NE(scene.m_groundBody, nullptr);
    EXPECT_EQ(scene.m_groundBody->GetType(), b2_staticBody);
    EXPECT_EQ(scene.m_groundBody->GetFixtureList(), nullptr);
    EXPECT_EQ(scene.m_world->GetBodyCount(), 1);
    EXPECT_EQ(scene.m_world->GetGravity(), b2Vec2(0.0f, -10.0f));
    EXPECT_EQ(scene.m_textLine, 30);
    EXPECT_EQ(scene.m_pointCount, 0);
    EXPECT_EQ(scene.m_maxProfile.step, 0.0f);
    EXPECT_EQ(scene.m_totalProfile.broadphase, 0.0f);
}

TEST(Settings, DefaultsAreTheDocumentedOnes)
{
    Settings s;
    EXPECT_EQ(s.viewCenter, b2Vec2(0.0f, 20.0f));
    EXPECT_EQ(s.hz, 60.0f);
    EXPECT_EQ(s.velocityIterations, 8);
    EXPECT_EQ(s.positionIterations, 3);
    // Grouped by expected value; a failure reports the number but not which setting it came from.
    const int32 on[] = {s.drawShapes, s.drawJoints, s.enableWarmStarting, s.enableContinuous, s.enableSleep};
    const int32 off[] = {s.drawAABBs,        s.drawContactPoints, s.drawContactNormals, s.drawContactImpulses,
                         s.drawFrictionImpulses, s.drawCOMs,       s.drawStats,          s.drawProfile,
                         s.enableSubStepping,    s.pause,          s.singleStep};
    for (int32 v : on)
        EXPECT_EQ(v, 1);
    for (int32 v : off)
        EXPECT_EQ(v, 0);
}

TEST(Random, HelpersUseOneRandCallWithTheDocumentedFormulas)
{
    for (unsigned seed : {1u, 7u, 888u, 123456u}) {
        srand(seed);
        // Separate declarators are evaluated left to right, so a, b and c are the first three
        // values of the sequence.
        int a = rand(), b = rand(), c = rand();
        // The low 15 bits are scaled to 0..1. A masked value of 0 gives RandomSigned() = -1, and
        // 32767 gives 1.
        float ra = float(a & 0x7FFF) / 32767.0f;
        float rb = float(b & 0x7FFF) / 32767.0f;

        // The same seed replays the sequence, so the helpers draw a and b in turn. If either took
        // an extra value, the closing rand() would no longer return c.
        srand(seed);
        EXPECT_FLOAT_EQ(RandomSigned(), 2.0f * ra - 1.0f);
        EXPECT_FLOAT_EQ(RandomInRange(-6.0f, 2.0f), 8.0f * rb - 6.0f);
        EXPECT_EQ(rand(), c) << "each helper must take exactly one rand() call";
    }
}

TEST(Random, HelpersStayInsideTheirRanges)
{
    srand(5);
    for (int i = 0; i < 2000; ++i) {
        float s = RandomSigned();
        float r = RandomInRange(4.0f, 6.0f);
        // Both ends are allowed, since the scaled value can be exactly 0 or 1. ASSERT ends the
        // loop at the first value out of range.
        ASSERT_GE(s, -1.0f);
        ASSERT_LE(s, 1.0f);
        ASSERT_GE(r, 4.0f);
        ASSERT_LE(r, 6.0f);
    }
}

} // namespace
