// Registry rows, keys and overlay text of the contact handling scenes.
#include "scenes/catalogue/contacts/collision_filtering.h"
#include "scenes/catalogue/contacts/collision_processing.h"
#include "scenes/catalogue/contacts/conveyor_belt.h"
#include "scenes/catalogue/contacts/one_sided_platform.h"
#include "scenes/catalogue/contacts/pinball.h"
#include "scenes/catalogue/contacts/sensor_test.h"
#include "tests/catalogue_contacts/contacts_probe.h"
#include "tests/support/key_sweep.h"
#include "tests/support/scene_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Pairs a registry title with a check on the run-time type of the scene that title builds.
struct RowCase
{
    const char* title;
    std::function<bool(Test*)> isItsClass;
};

// Wraps a dynamic_cast, so the check tells whether the object really is a Scene or derives from
// one. A null pointer gives false too.
template <class Scene>
std::function<bool(Test*)> Is()
{
    return [](Test* t) { return dynamic_cast<Scene*>(t) != nullptr; };
}

// In list order.
const RowCase kRows[] = {
    {"Conveyor Belt", Is<ConveyorBelt>()},
    {"One-Sided Platform", Is<OneSidedPlatform>()},
    {"Pinball", Is<Pinball>()},
    {"Collision Filtering", Is<CollisionFiltering>()},
    {"Collision Processing", Is<CollisionProcessing>()},
    {"Sensor Test", Is<SensorTest>()},
};

// Their places in the list: tests/all_scenes/test_registry.cpp.
TEST(ContactsRegistry, EachTitleBuildsItsClass)
{
    for (const RowCase& row : kRows) {
        SCOPED_TRACE(row.title);
        // The index is checked before it is used on g_testEntries, where a negative one would read
        // outside the table.
        int index = FindSceneIndex(row.title);
        ASSERT_GE(index, 0);
        // The unique_ptr owns what the factory returns, so each scene is gone before the next row
        // is built. The leading :: is needed because a test body sits in a class derived from
        // testing::Test, whose own name hides the global Test.
        std::unique_ptr<::Test> scene(g_testEntries[index].factory());
        EXPECT_TRUE(row.isItsClass(scene.get()));
    }
}

struct KeyCase
{
    const char* title;
    // Keys left out of the sweep. Pinball lists both cases of its letter, since either one moves
    // the flippers.
    std::string boundKeys;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyCase. A failure then shows the title instead of raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.title;
}

const KeyCase kKeyCases[] = {
    {"Collision Filtering", ""}, {"Collision Processing", ""}, {"Sensor Test", ""},
    {"One-Sided Platform", ""},  {"Conveyor Belt", ""},        {"Pinball", "aA"},
};

class ContactsKeys : public testing::TestWithParam<KeyCase>
{
};

// A run that gets every key the scene does not bind, pressed and released
// before each frame, ends exactly like a run without keys.
TEST_P(ContactsKeys, UnboundKeysChangeNothing)
{
    const KeyCase& c = GetParam();
    // The same seed goes in before each build: a scene that draws from rand() would otherwise get
    // different numbers the second time, and the two worlds would differ before any key is
    // pressed.
    srand(11);
    std::unique_ptr<::Test> pressed = CreateScene(c.title);
    srand(11);
    std::unique_ptr<::Test> untouched = CreateScene(c.title);
    ASSERT_TRUE(pressed && untouched);
    // Equal starting worlds are required here; without that, a difference at the end would say
    // nothing about the keys.
    ASSERT_TRUE(SameReading(StateOf(untouched->m_world), StateOf(pressed->m_world)));

    Settings settings = WithoutWorldDrawing();
    for (int frame = 0; frame < 90; ++frame) {
        // Only one of the scenes gets keys, while both run the same number of frames with the same
        // settings.
        PressEveryKeyBut(pressed.get(), c.boundKeys);
        RunFrame(pressed.get(), settings);
        RunFrame(untouched.get(), settings);
    }
    EXPECT_TRUE(SameReading(StateOf(untouched->m_world), StateOf(pressed->m_world)));
}

// Titles contain spaces and a hyphen, which GoogleTest does not accept in test names, hence
// TestNameOf.
INSTANTIATE_TEST_SUITE_P(AllSix, ContactsKeys, testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) { return TestNameOf(info.param.title); });

struct FlipperKeyCase
{
    const char* name;
    std::vector<std::pair<bool, unsigned char>> events; // (down?, key) in order
    // The flag expected once all events are in; it also selects the motor speeds expected after
    // the next frame.
    bool held;
};

void PrintTo(const FlipperKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

const FlipperKeyCase kFlipperKeys[] = {
    {"NoKey", {}, false},
    {"LowerA", {{true, 'a'}}, true},
    {"UpperA", {{true, 'A'}}, true},
    {"PressedAndReleased", {{true, 'a'}, {false, 'a'}}, false},
    {"ReleasedAsShiftedA", {{true, 'a'}, {false, 'A'}}, false},
    {"OtherReleaseKeepsItHeld", {{true, 'a'}, {false, 'b'}, {false, 's'}}, true},
    {"OtherPressDoesNotHold", {{true, 'b'}, {true, 'd'}, {true, ' '}}, false},
};

class PinballFlipperKey : public testing::TestWithParam<FlipperKeyCase>
{
};

TEST_P(PinballFlipperKey, SetsTheMotorsOfTheNextFrame)
{
    const FlipperKeyCase& c = GetParam();
    auto scene = BuildScene<Pinball>("Pinball");
    ASSERT_TRUE(scene);
    for (const auto& event : c.events) {
        if (event.first)
            scene->Keyboard(event.second);
        else
            scene->KeyboardUp(event.second);
    }
    // The flag must follow the events at once, before any frame has run; the motors are read only
    // after RunFrame.
    EXPECT_EQ(scene->m_flipperKeyDown, c.held);
    Settings settings = WithoutWorldDrawing();
    RunFrame(scene.get(), settings);
    // The flippers mirror each other, so their speeds have opposite signs: 20 and -20 while held,
    // -10 and 10 otherwise. A new joint has speed 0, so even the row without events shows that the
    // frame wrote the speeds.
    EXPECT_EQ(scene->m_leftFlipperJoint->GetMotorSpeed(), c.held ? 20.0f : -10.0f);
    EXPECT_EQ(scene->m_rightFlipperJoint->GetMotorSpeed(), c.held ? -20.0f : 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Events, PinballFlipperKey, testing::ValuesIn(kFlipperKeys),
                         [](const testing::TestParamInfo<FlipperKeyCase>& info) { return info.param.name; });

TEST(PinballFlipperKey, MotorsAreSetBeforeTheStepAlsoWhilePaused)
{
    auto scene = BuildScene<Pinball>("Pinball");
    ASSERT_TRUE(scene);
    Settings settings = WithoutWorldDrawing();
    // With the pause on, the key must still reach the motors within this one frame.
    settings.pause = 1;
    scene->Keyboard('a');
    RunFrame(scene.get(), settings);
    EXPECT_EQ(scene->m_leftFlipperJoint->GetMotorSpeed(), 20.0f);
    EXPECT_EQ(scene->m_rightFlipperJoint->GetMotorSpeed(), -20.0f);
}

// Each scene with its lines of one running frame.
using TextCase = SceneLines;

const TextCase kTextCases[] = {
    {"Collision Filtering", {}},
    {"Collision Processing", {}},
    {"Sensor Test", {}},
    {"One-Sided Platform", {"Press: (c) create a shape, (d) destroy a shape."}},
    {"Conveyor Belt", {}},
    {"Pinball", {"Press 'a' to control the flippers"}},
};

class ContactsText : public testing::TestWithParam<TextCase>
{
};

TEST_P(ContactsText, RunningFrameDrawsTheSceneLinesFromTheTop)
{
    ExpectFirstFrameLines(GetParam().title, Settings(), GetParam().lines);
}

TEST_P(ContactsText, SceneLinesComeBelowThePauseAndStatisticsLines)
{
    const TextCase& c = GetParam();
    std::unique_ptr<::Test> scene = CreateScene(c.title);
    ASSERT_TRUE(scene);
    Settings settings;
    settings.pause = 1;
    settings.drawStats = 1;
    DrawLog log;
    RunFrame(scene.get(), settings, &log, c.title);
    std::vector<std::string> lines = LinesBelowTitle(log, c.title);
    // One pause line and two statistics lines come first: Pinball gives 3 + 1 = 4 lines, Conveyor
    // Belt 3 + 0 = 3. The count is asserted because the lines are indexed below.
    ASSERT_EQ(lines.size(), 3 + c.lines.size());
    EXPECT_EQ(lines[0], "****PAUSED****");
    // rfind with position 0 can match only at the very start, so this tests the prefix. The
    // figures behind it depend on the scene and are left open.
    EXPECT_EQ(lines[1].rfind("bodies/contacts/joints = ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("proxies/height/balance/quality = ", 0), 0u) << lines[2];
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()), c.lines);
}

INSTANTIATE_TEST_SUITE_P(AllSix, ContactsText, testing::ValuesIn(kTextCases),
                         [](const testing::TestParamInfo<TextCase>& info) { return TestNameOf(info.param.title); });

// The scenes that override PreSolve still record the points the overlay
// draws; the ones that do not inherit the recording.
TEST_P(ContactsText, RecordsTheContactPointsOfEachStep)
{
    const TextCase& c = GetParam();
    // A fixed seed makes the run repeatable for scenes placed at random.
    srand(2);
    std::unique_ptr<::Test> scene = CreateScene(c.title);
    ASSERT_TRUE(scene);
    Settings settings = WithoutWorldDrawing();
    int most = 0;
    for (int frame = 0; frame < 240; ++frame) {
        RunFrame(scene.get(), settings);
        // The highest count of the run is kept, since bodies may be in the air again in the last
        // frame.
        most = std::max(most, scene->m_pointCount);
    }
    EXPECT_GT(most, 0);
}

} // namespace
