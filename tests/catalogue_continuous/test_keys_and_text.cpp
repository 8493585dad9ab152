// Registry rows, keys and overlay text of the continuous-collision scenes.
#include "scenes/catalogue/continuous/bullet_test.h"
#include "scenes/catalogue/continuous/time_of_impact.h"
#include "tests/catalogue_continuous/continuous_probe.h"
#include "tests/support/key_sweep.h"

#include <cstdio>

namespace {

// Checks that key presses leave the six worlds as they were and that the overlay shows the
// expected lines, both running and paused. Tables of titles and expected lines feed parameterised
// tests, and each case builds its own scene. The collision counters are shared by the whole
// process, so the text tests reset or write them before running a frame; otherwise counts left by
// an earlier case would show up in the lines. "Time of Impact" has tests of its own, because its
// frame makes a query even when paused.
const char* const kTitlesInListOrder[] = {
    "Dump Shell", "Character Collision", "Edge Test", "Bullet Test", "Continuous Test", "Time of Impact",
};

class ContinuousKeys : public testing::TestWithParam<const char*>
{
};

TEST_P(ContinuousKeys, NoKeyChangesTheWorld)
{
    std::unique_ptr<::Test> scene = CreateScene(GetParam());
    ASSERT_TRUE(scene);
    b2World* world = scene->m_world;
    // The state is passed as a lambda, so the sweep can read the world afresh whenever it calls it
    // instead of holding one value taken here.
    ASSERT_TRUE(EveryKeyButKeeps(scene.get(), "", [&]() { return StateOf(world); }));
}

// GoogleTest allows only letters, digits and underscores in these names and the titles contain
// spaces, hence TestNameOf.
INSTANTIATE_TEST_SUITE_P(AllSix, ContinuousKeys, testing::ValuesIn(kTitlesInListOrder),
                         [](const testing::TestParamInfo<const char*>& info) { return TestNameOf(info.param); });

// Each scene with its lines of a frame with no counted queries.
using TextCase = SceneLines;

const TextCase kTextCases[] = {
    {"Dump Shell", {}},
    {"Character Collision",
     {"This tests various character collision shapes.", "Limitation: square and hexagon can snag on aligned boxes.",
      "Feature: edge chains have smooth collision inside and out."}},
    {"Edge Test", {}},
    {"Bullet Test", {}},
    {"Continuous Test", {}},
};

class ContinuousText : public testing::TestWithParam<TextCase>
{
protected:
    // The counters are process-wide; each case starts with none counted.
    void SetUp() override { ResetCollisionCounters(); }
};

TEST_P(ContinuousText, FirstFrameDrawsTheSceneLinesFromTheTop)
{
    ExpectFirstFrameLines(GetParam().title, Settings(), GetParam().lines);
}

TEST_P(ContinuousText, PausedFrameDrawsThePauseLineFirst)
{
    const TextCase& c = GetParam();
    Settings settings;
    settings.pause = 1;
    ExpectFirstFrameLines(c.title, settings, WithPauseLine(c.lines));
}

INSTANTIATE_TEST_SUITE_P(FixedText, ContinuousText, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase>& info) { return TestNameOf(info.param.title); });

// Counter values and the lines "Bullet Test" and "Continuous Test" show for
// them.
struct CounterCase
{
    const char* name;
    // In order: gjk calls, iterations and maximum, then toi calls, iterations, maximum, root
    // iterations and maximum root iterations.
    Counters counters;
    std::vector<std::string> lines;
};

// Averages are iterations over calls, to one decimal: 10 / 4 gives 2.5, 4 / 3 gives 1.3 and 130 /
// 263 gives 0.5. A group with zero calls shows no line, whatever its other counters hold, so no
// average divides by zero.
const CounterCase kCounterCases[] = {
    {"NothingCounted", {0, 0, 0, 0, 0, 0, 0, 0}, {}},
    {"IterationsWithoutCallsShowNothing", {0, 7, 3, 0, 5, 2, 9, 4}, {}},
    {"DistanceQueriesOnly", {4, 10, 3, 0, 0, 0, 0, 0}, {"gjk calls = 4, ave gjk iters = 2.5, max gjk iters = 3"}},
    {"TimeOfImpactOnly",
     {0, 0, 0, 3, 4, 2, 10, 6},
     {"toi calls = 3, ave toi iters = 1.3, max toi iters = 2", "ave toi root iters = 3.3, max toi root iters = 6"}},
    {"Both",
     {296, 913, 4, 263, 240, 2, 130, 6},
     {"gjk calls = 296, ave gjk iters = 3.1, max gjk iters = 4", "toi calls = 263, ave toi iters = 0.9, max toi iters = 2",
      "ave toi root iters = 0.5, max toi root iters = 6"}},
};

struct CounterScene
{
    const char* title;
    // Points into kCounterCases, which lives as long as the program.
    const CounterCase* counterCase;
};

void PrintTo(const CounterScene& c, std::ostream* os)
{
    *os << c.title << ", " << c.counterCase->name;
}

std::vector<CounterScene> CounterScenes()
{
    std::vector<CounterScene> cases;
    // Two titles times five counter cases give ten scenes. The inner loop must bind by reference,
    // since the address of a loop copy would dangle.
    for (const char* title : {"Bullet Test", "Continuous Test"})
        for (const CounterCase& c : kCounterCases)
            cases.push_back({title, &c});
    return cases;
}

class CounterLines : public testing::TestWithParam<CounterScene>
{
};

// A paused frame queries nothing, so the lines show the counters as set.
TEST_P(CounterLines, ShowTheCountersBelowThePauseLine)
{
    const CounterScene& c = GetParam();
    std::unique_ptr<::Test> scene = CreateScene(c.title);
    ASSERT_TRUE(scene);
    scene->m_stepCount = 7; // not a relaunch step of "Bullet Test"
    Settings settings;
    settings.pause = 1;
    // Written after the scene is built and right before the frame, so counts from earlier work
    // cannot reach the text.
    WriteCounters(c.counterCase->counters);
    ExpectFrameLines(scene.get(), settings, c.title, WithPauseLine(c.counterCase->lines));
}

INSTANTIATE_TEST_SUITE_P(Cases, CounterLines, testing::ValuesIn(CounterScenes()),
                         [](const testing::TestParamInfo<CounterScene>& info) {
                             // Both titles run the same counter cases, so the title is needed to
                             // keep the names unique.
                             return TestNameOf(info.param.title) + "_" + info.param.counterCase->name;
                         });

std::string Format(const char* format, int a, int b)
{
    char text[128];
    snprintf(text, sizeof(text), format, a, b);
    return text;
}

TEST(TimeOfImpactText, TheImpactTimeAndTheCountersAfterThisFramesQuery)
{
    auto scene = CreateSceneAs<TimeOfImpact>("Time of Impact");
    ASSERT_TRUE(scene);
    // Reset once, outside the loop: the counters add up over the frames, so the call count has to
    // equal the frame number.
    ResetCollisionCounters();
    Settings settings;
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        DrawLog log;
        RunFrame(scene.get(), settings, &log, "Time of Impact");
        EXPECT_EQ(b2_toiCalls, frame) << "one query per frame";
        std::vector<std::string> lines = LinesBelowTitle(log, "Time of Impact");
        ASSERT_EQ(lines.size(), 2u);
        // The sweep ends before the boxes meet, so the query reports the
        // whole sweep, t = 1.
        EXPECT_EQ(lines[0], "toi = 1");
        // The maxima are read after the frame, so they already include its query; the text matches
        // only if the scene queries before it draws.
        EXPECT_EQ(lines[1], Format("max toi iters = %d, max root iters = %d", b2_toiMaxIters, b2_toiMaxRootIters));
        EXPECT_GT(b2_toiMaxIters, 0);
    }
}

TEST(TimeOfImpactText, PausedTheQueryStillRunsBelowThePauseLine)
{
    auto scene = CreateSceneAs<TimeOfImpact>("Time of Impact");
    ASSERT_TRUE(scene);
    ResetCollisionCounters();
    Settings settings;
    settings.pause = 1;
    DrawLog log;
    RunFrame(scene.get(), settings, &log, "Time of Impact");
    std::vector<std::string> lines = LinesBelowTitle(log, "Time of Impact");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "****PAUSED****");
    EXPECT_EQ(lines[1], "toi = 1");
    // The call count proves that the paused frame made its own query.
    EXPECT_EQ(b2_toiCalls, 1);
}

} // namespace
