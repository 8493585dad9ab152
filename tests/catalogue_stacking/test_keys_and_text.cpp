// Registry rows, keys and overlay text of the stacking and material scenes.
#include "scenes/catalogue/stacking/tiles.h"
#include "scenes/catalogue/stacking/tumbler.h"
#include "tests/support/key_sweep.h"
#include "tests/support/scene_cast.h"
#include "tests/support/scene_text.h"
#include "tests/support/world_probe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Checks the stacking and material scenes for what their keys add to the world and for the text
// they draw. Key effects are measured by counting bodies, fixtures and joints before and after,
// and fixed text is compared line by line in a running and a paused frame. Tiles prints a measured
// build time, so its lines are parsed into numbers and compared with the scene's own state. The
// remaining tests pin the minimum tree height and the box Tumbler drops in each frame. Tests that
// read scene members build the scene through BuildScene, which returns it as its own class.
struct KeyCase
{
    const char* title;
    const char* boundKey; // empty: the scene binds no key
};

const KeyCase kKeyCases[] = {
    {"Varying Restitution", ""}, {"Tumbler", ""},  {"Tiles", ""},
    {"Vertical Stack", ","},    {"SphereStack", ""}, {"Confined", "c"},
    {"Pyramid", ""},             {"Varying Friction", ""}, {"Add Pair Stress Test", ""},
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.title;
}

class StackingKeys : public testing::TestWithParam<KeyCase>
{
};

TEST_P(StackingKeys, OnlyTheBoundKeyChangesTheWorld)
{
    const KeyCase& c = GetParam();
    std::unique_ptr<::Test> scene = CreateScene(c.title);
    ASSERT_TRUE(scene);
    WorldCounts before = CountsOf(scene->m_world);
    // Stops the test when another key alters a count, because the comparisons with the earlier
    // counts below hold only if the sweep left them unchanged.
    ASSERT_TRUE(EveryKeyButKeeps(scene.get(), c.boundKey, [&]() { return CountsOf(scene->m_world); }));
    // For a scene without a key the first character is the terminator, so the block is skipped.
    if (*c.boundKey) {
        scene->Keyboard(static_cast<unsigned char>(*c.boundKey));
        WorldCounts after = CountsOf(scene->m_world);
        // The bullet or circle is one body carrying one fixture, and nothing is joined to it.
        EXPECT_EQ(after.bodies, before.bodies + 1);
        EXPECT_EQ(after.fixtures, before.fixtures + 1);
        EXPECT_EQ(after.joints, before.joints);
    }
}

INSTANTIATE_TEST_SUITE_P(AllNine, StackingKeys, testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) { return TestNameOf(info.param.title); });

// Each scene with its lines of one running frame.
using TextCase = SceneLines;

// Tiles has no row here because its text contains a build time that differs from run to run.
const TextCase kTextCases[] = {
    {"Varying Restitution", {}},
    {"Tumbler", {}},
    {"Vertical Stack", {"Press: (,) to launch a bullet."}},
    {"SphereStack", {}},
    {"Confined", {"Press 'c' to create a circle."}},
    {"Pyramid", {}},
    {"Varying Friction", {}},
    {"Add Pair Stress Test", {}},
};

class StackingText : public testing::TestWithParam<TextCase>
{
};

TEST_P(StackingText, RunningFrameDrawsTheSceneLinesFromTheTop)
{
    ExpectFirstFrameLines(GetParam().title, Settings(), GetParam().lines);
}

TEST_P(StackingText, PausedFrameDrawsThePauseLineFirst)
{
    const TextCase& c = GetParam();
    Settings settings;
    settings.pause = 1;
    ExpectFirstFrameLines(c.title, settings, WithPauseLine(c.lines));
}

INSTANTIATE_TEST_SUITE_P(EightWithFixedText, StackingText, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase>& info) { return TestNameOf(info.param.title); });

// A field that could not be parsed keeps -1, which none of the expected values equals, so a bad
// line also fails the later comparisons.
struct TilesLines
{
    int height = -1;
    int minimum = -1;
    float milliseconds = -1.0f;
    int fixtures = -1;
};

// Reads the two Tiles lines, which stand first and last among the scene
// lines; every other line (pause, statistics) stands between them.
TilesLines ReadTilesLines(const std::vector<std::string>& lines)
{
    TilesLines read;
    // With no lines front() and back() would be undefined, and with one line both would read the
    // same text.
    if (lines.size() < 2) {
        ADD_FAILURE() << "expected two Tiles lines";
        return read;
    }
    EXPECT_EQ(sscanf(lines.front().c_str(), "dynamic tree height = %d, min = %d", &read.height, &read.minimum), 2)
        << lines.front();
    // The extra %c catches anything after the count: a line ending in "2210" converts two values,
    // while "2210x" would convert three and fail.
    char tail = 0;
    EXPECT_EQ(sscanf(lines.back().c_str(), "create time = %f ms, fixture count = %d%c", &read.milliseconds,
                     &read.fixtures, &tail),
              2)
        << lines.back();
    return read;
}

TEST(TilesText, TreeLineAboveTheBaseLinesAndBuildLineBelow)
{
    auto scene = BuildScene<Tiles>("Tiles");
    ASSERT_TRUE(scene);
    Settings settings;
    settings.pause = 1;
    settings.drawStats = 1;
    int heightBeforeStep = scene->m_world->GetTreeHeight();
    DrawLog log;
    RunFrame(scene.get(), settings, &log, "Tiles");
    std::vector<std::string> lines = LinesBelowTitle(log, "Tiles");
    ASSERT_EQ(lines.size(), 5u) << "tree line, pause, two statistics lines, build line";
    EXPECT_EQ(lines[1], "****PAUSED****");
    // Searching backwards from position 0 can match only at the start, which makes this a
    // starts-with test.
    EXPECT_EQ(lines[2].rfind("bodies/contacts/joints = ", 0), 0u) << lines[2];

    TilesLines read = ReadTilesLines(lines);
    EXPECT_EQ(read.height, heightBeforeStep) << "the tree line is read before the world steps";
    EXPECT_EQ(read.minimum, 13);
    EXPECT_EQ(read.fixtures, 2210);
    // Printing two decimals rounds by up to 0.005, and the small surplus leaves room for float
    // error.
    EXPECT_NEAR(read.milliseconds, scene->m_buildMilliseconds, 0.0051f);
    // %6.2f: at least six characters with two decimals.
    const std::string prefix = "create time = ";
    // Takes the text between the prefix and " ms", padding included. For " 12.34" the unit starts
    // at index 20 and the prefix is 14 long, which leaves six characters with the point third from
    // the end.
    std::string number = lines.back().substr(prefix.size(), lines.back().find(" ms") - prefix.size());
    EXPECT_GE(number.size(), 6u) << number;
    EXPECT_EQ(number[number.size() - 3], '.') << number;
}

TEST(TilesText, CountsStayAfterABombAddsAProxy)
{
    auto scene = BuildScene<Tiles>("Tiles");
    ASSERT_TRUE(scene);
    Settings settings;
    scene->LaunchBomb();
    DrawLog log;
    RunFrame(scene.get(), settings, &log, "Tiles");
    // The bomb adds one proxy to the 2210 of the tiles, while the printed count must stay as it
    // was at build time.
    EXPECT_EQ(scene->m_world->GetProxyCount(), 2211);
    TilesLines read = ReadTilesLines(LinesBelowTitle(log, "Tiles"));
    EXPECT_EQ(read.minimum, 13);
    EXPECT_EQ(read.fixtures, 2210) << "the build count is not recounted";
}

struct TreeHeightCase
{
    int32 leaves;
    int32 minimum;
};

void PrintTo(const TreeHeightCase& c, std::ostream* os)
{
    *os << c.leaves << " leaves";
}

class TilesMinimumHeight : public testing::TestWithParam<TreeHeightCase>
{
};

// A tree with n leaves has 2n - 1 nodes, and the expected height is the base-2 logarithm of that,
// rounded up. 2048 leaves give 4095 nodes and height 12, and one more leaf gives 4097 and height
// 13. Zero leaves would make the node count negative, so 0 is pinned as a case of its own.
TEST_P(TilesMinimumHeight, IsCeilLog2OfTheNodeCount)
{
    EXPECT_EQ(Tiles::MinimumTreeHeight(GetParam().leaves), GetParam().minimum);
}

// 2 n - 1 nodes: 1 -> 1, 2 -> 3, 3 -> 5, 2048 -> 4095, 2049 -> 4097, 2210 -> 4419.
INSTANTIATE_TEST_SUITE_P(Leaves, TilesMinimumHeight,
                         testing::Values(TreeHeightCase{0, 0}, TreeHeightCase{1, 0}, TreeHeightCase{2, 2},
                                         TreeHeightCase{3, 3}, TreeHeightCase{2048, 12},
                                         TreeHeightCase{2049, 13}, TreeHeightCase{2210, 13}),
                         [](const testing::TestParamInfo<TreeHeightCase>& info) {
                             return "Leaves" + std::to_string(info.param.leaves);
                         });

TEST(TumblerSteps, OneBoxAtTheDrumCentrePerFrameAlsoWhilePaused)
{
    auto scene = BuildScene<Tumbler>("Tumbler");
    ASSERT_TRUE(scene);
    Settings settings;
    settings.pause = 1;
    for (int frame = 1; frame <= 3; ++frame) {
        RunFrame(scene.get(), settings);
        EXPECT_EQ(scene->m_droppedCount, frame);
        // Three bodies exist before the first frame, so the third frame must end with six.
        EXPECT_EQ(scene->m_world->GetBodyCount(), 3 + frame);
    }
    // The newest body is the last dropped box.
    b2Body* box = scene->m_world->GetBodyList();
    EXPECT_EQ(box->GetType(), b2_dynamicBody);
    // Exact equality holds because the paused world has not moved the box since it was created.
    EXPECT_EQ(box->GetPosition(), b2Vec2(0.0f, 10.0f));
    ASSERT_NE(box->GetFixtureList(), nullptr);
    LocalBounds bounds = PolygonBounds(box->GetFixtureList());
    // The box is 0.25 on a side, and 0.125 is exact in binary, so no tolerance is needed.
    EXPECT_EQ(bounds.lower, b2Vec2(-0.125f, -0.125f));
    EXPECT_EQ(bounds.upper, b2Vec2(0.125f, 0.125f));
    EXPECT_FLOAT_EQ(box->GetFixtureList()->GetDensity(), 1.0f);
}

} // namespace
