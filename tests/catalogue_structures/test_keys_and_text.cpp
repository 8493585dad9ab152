// Registry rows, keys and overlay text of the jointed-structure scenes.
#include "scenes/catalogue/structures/web.h"
#include "tests/catalogue_structures/structure_probe.h"
#include "tests/support/key_sweep.h"
#include "tests/support/scene_text.h"

#include <ostream>

namespace {

const char* const kTitlesInListOrder[] = {"Cantilever", "Web", "Bridge", "Breakable", "Chain", "Dominos"};

class UnboundKeys : public testing::TestWithParam<const char*>
{
};

// Only "Web" binds keys (b and j); every other key, pressed and released,
// leaves every scene's world as it is.
TEST_P(UnboundKeys, ChangeNothing)
{
    const char* title = GetParam();
    std::unique_ptr<::Test> scene = CreateScene(title);
    ASSERT_TRUE(scene);
    const std::string bound = std::string(title) == "Web" ? "bj" : "";
    ASSERT_TRUE(EveryKeyButKeeps(scene.get(), bound, [&]() { return CountsOf(scene->m_world); }));
}

INSTANTIATE_TEST_SUITE_P(AllSix, UnboundKeys, testing::ValuesIn(kTitlesInListOrder),
                         [](const testing::TestParamInfo<const char*>& info) { return TestNameOf(info.param); });

// Upper and lower case, and a key release, are not the bound keys.
TEST(WebKeys, OnlyLowerCaseBAndJPressesDelete)
{
    auto scene = BuildScene<Web>("Web");
    ASSERT_TRUE(scene);
    for (unsigned char key : {'B', 'J'})
        scene->Keyboard(key);
    scene->KeyboardUp('b');
    scene->KeyboardUp('j');
    EXPECT_EQ(CountsOf(scene->m_world), (WorldCounts{6, 5, 8}));

    scene->Keyboard('j');
    EXPECT_EQ(CountsOf(scene->m_world), (WorldCounts{6, 5, 7})) << "j: one spring";
    scene->Keyboard('b');
    EXPECT_EQ(CountsOf(scene->m_world), (WorldCounts{5, 4, 5})) << "b: one box and its two springs left";
}

// Each scene with its lines of one running frame.
using TextCase = SceneLines;

const TextCase kTextCases[] = {
    {"Cantilever", {}},
    {"Web", {"This demonstrates a soft distance joint.", "Press: (b) to delete a body, (j) to delete a joint"}},
    {"Bridge", {}},
    {"Breakable", {}},
    {"Chain", {}},
    {"Dominos", {}},
};

class StructuresText : public testing::TestWithParam<TextCase>
{
};

TEST_P(StructuresText, RunningFrameDrawsTheSceneLinesFromTheTop)
{
    const TextCase& c = GetParam();
    std::unique_ptr<::Test> scene = CreateScene(c.title);
    ASSERT_TRUE(scene);
    // The lines stay the same frame after frame, also after deletions.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        ExpectFrameLines(scene.get(), Settings(), c.title, c.lines);
        if (frame == 0) {
            scene->Keyboard('j');
            scene->Keyboard('b');
        }
    }
}

// The base step draws its lines first: the pause line, then the scene's.
TEST_P(StructuresText, PausedFrameDrawsThePauseLineFirst)
{
    const TextCase& c = GetParam();
    Settings settings;
    settings.pause = 1;
    ExpectFirstFrameLines(c.title, settings, WithPauseLine(c.lines));
}

TEST_P(StructuresText, StatisticsLinesComeBeforeTheSceneLines)
{
    const TextCase& c = GetParam();
    std::unique_ptr<::Test> scene = CreateScene(c.title);
    ASSERT_TRUE(scene);
    Settings settings;
    settings.drawStats = 1;
    DrawLog log;
    RunFrame(scene.get(), settings, &log, c.title);
    std::vector<std::string> lines = LinesBelowTitle(log, c.title);
    ASSERT_GT(lines.size(), c.lines.size());
    EXPECT_EQ(lines[0].rfind("bodies/contacts/joints = ", 0), 0u) << lines[0];
    EXPECT_EQ(std::vector<std::string>(lines.end() - c.lines.size(), lines.end()), c.lines);
}

INSTANTIATE_TEST_SUITE_P(AllSix, StructuresText, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase>& info) { return TestNameOf(info.param.title); });

} // namespace
