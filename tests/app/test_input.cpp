/*
 * Drives the shell through its input callbacks and checks what they leave in the global shell, in
 * the scene, or in counters of scene creation. Several tests put a SpyScene in place of the
 * running scene, which logs the keys and mouse buttons that get past the shell and the panel.
 * Others swap the first factories of g_testEntries for counting ones. A bracket key moves only
 * testSelection; the scene itself changes when SimulationLoop finishes a frame, so a test must run
 * one to see the switch.
 */
#include "tests/app/app_fixture.h"

#include <utility>

namespace {

// Counting stand-ins for the first registry factories, to see which scenes
// the shell creates.
const int kCounted = 3;
// Indexed like g_testEntries. Install zeroes the counts, so each counting test starts from 0.
int created[kCounted];
// Holds the real factories while the counting ones stand in the table. The table is global and
// outlives a test, so TearDown has to put them back.
TestFactory originals[kCounted];

// The index is a template argument because a factory takes no arguments and could not otherwise
// tell which entry it stands for.
template <int N>
Test* CountingFactory()
{
    ++created[N];
    return originals[N]();
}

class CountingShellTest : public ShellTest
{
protected:
    // Install comes last, so a scene made by the base SetUp is not counted.
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_GE(shell.testCount, kCounted) << "these tests need three registered scenes";
        Install(std::make_integer_sequence<int, kCounted>());
    }
    void TearDown() override
    {
        for (int i = 0; i < kCounted; ++i)
            g_testEntries[i].factory = originals[i];
        ShellTest::TearDown();
    }
    // The argument serves only to deduce N as 0, 1, 2; the fold then handles the entries in that
    // order. Within an entry the real factory must be saved before it is overwritten, or
    // CountingFactory would end up calling itself.
    template <int... N>
    void Install(std::integer_sequence<int, N...>)
    {
        ((originals[N] = g_testEntries[N].factory, g_testEntries[N].factory = CountingFactory<N>, created[N] = 0),
         ...);
    }
};

// From scene 0, '[' goes to testCount - 1 and ']' comes back to 0. The last selection is then set
// by hand to test the upper edge without relying on the first step.
TEST_F(ShellTest, BracketsWrapAroundInBothDirections)
{
    Keyboard('[', 0, 0);
    EXPECT_EQ(shell.testSelection, shell.testCount - 1);
    EXPECT_EQ(shell.testIndex, 0) << "the switch waits for the end of the frame";
    Keyboard(']', 0, 0);
    EXPECT_EQ(shell.testSelection, 0);
    shell.testSelection = shell.testCount - 1;
    Keyboard(']', 0, 0);
    EXPECT_EQ(shell.testSelection, 0);
}

// The selection goes 0, 1, 2 without a factory call; the one frame then creates scene 2, and scene
// 1 is skipped. The camera is moved first so that its reset can be seen.
TEST_F(CountingShellTest, TwoPressesInOneFrameCreateOnlyTheFinalScene)
{
    Keyboard(']', 0, 0);
    Keyboard(']', 0, 0);
    EXPECT_EQ(created[1] + created[2], 0);
    shell.settings.viewCenter.Set(4.0f, 4.0f);
    shell.viewZoom = 5.0f;
    SimulationLoop();
    EXPECT_EQ(created[1], 0);
    EXPECT_EQ(created[2], 1);
    EXPECT_EQ(shell.testIndex, 2);
    EXPECT_EQ(shell.entry, &g_testEntries[2]);
    EXPECT_EQ(shell.settings.viewCenter, b2Vec2(0.0f, 20.0f)) << "a switch resets the camera";
    EXPECT_EQ(shell.viewZoom, 1.0f);
}

TEST_F(CountingShellTest, RestartKeepsTheCameraSelectionAndPause)
{
    // Values other than those a switch sets, (0, 20) and zoom 1, so a restart that reset the
    // camera would show.
    shell.settings.viewCenter.Set(4.0f, -3.0f);
    shell.viewZoom = 2.5f;
    shell.settings.pause = 1;
    SimulationLoop();
    Keyboard('r', 0, 0);
    EXPECT_EQ(created[0], 1);
    Restart(0);
    EXPECT_EQ(created[0], 2);
    EXPECT_EQ(shell.test->m_stepCount, 0);
    EXPECT_EQ(shell.settings.viewCenter, b2Vec2(4.0f, -3.0f));
    EXPECT_EQ(shell.viewZoom, 2.5f);
    EXPECT_EQ(shell.settings.pause, 1);
    EXPECT_EQ(shell.testSelection, 0);
    SimulationLoop();
    EXPECT_EQ(created[0], 2) << "no switch follows a restart";
}

// No frame runs here, so the spy stays in place. '[' and ']' cancel out, and the single 'p' leaves
// pause at 1.
TEST_F(ShellTest, ShellKeysAreConsumedAndEverythingElseReachesTheScene)
{
    SpyScene* spy = InstallSpy();
    for (unsigned char key : {'z', 'x', 'p', ' ', '[', ']'})
        Keyboard(key, 0, 0);
    EXPECT_EQ(spy->keys, "");
    EXPECT_EQ(shell.settings.pause, 1);
    EXPECT_NE(spy->m_bomb, nullptr) << "space launches a bomb";

    // Shell keys are case-sensitive: 'P' goes to the scene and does not toggle pause back to 0.
    for (unsigned char key : {'P', 'R', 'Z', 'X', 'w', ',', '1'})
        Keyboard(key, 0, 0);
    EXPECT_EQ(spy->keys, "PRZXw,1");
    EXPECT_EQ(shell.settings.pause, 1);
    EXPECT_EQ(shell.test, spy) << "upper-case R does not restart";
}

// Esc leaves the main loop with status 0; the process ends once the loop
// has returned (and the toolkit has closed its window), not inside the key's
// callback. The scene is not deleted.
TEST_F(ShellTest, EscLeavesTheMainLoopWithStatusZero)
{
    SpyScene* spy = InstallSpy();
    Keyboard(27, 0, 0);
    EXPECT_TRUE(shell.quitting);
    EXPECT_EQ(shell.exitStatus, 0);
    EXPECT_EQ(shell.test, spy);
    EXPECT_EQ(spy->keys, "");
}

// Releases are not filtered as presses are, so the scene also gets the release of 'p', 'z' or
// space, whose press the shell kept for itself.
TEST_F(ShellTest, EveryReleasedKeyReachesTheScene)
{
    SpyScene* spy = InstallSpy();
    for (unsigned char key : {'p', 'z', 'w', 'R', ' '})
        KeyboardUp(key, 0, 0);
    EXPECT_EQ(spy->keysUp, "pzwR ");
}

// Pause goes 0, 1, 0, and SingleStep then sets it to 1 again along with its own flag. The next
// frame uses up the flag and takes one step in spite of the pause.
TEST_F(ShellTest, PauseKeyAndButtonsToggleAndSingleStep)
{
    Keyboard('p', 0, 0);
    EXPECT_EQ(shell.settings.pause, 1);
    Pause(0);
    EXPECT_EQ(shell.settings.pause, 0);
    SingleStep(0);
    EXPECT_EQ(shell.settings.pause, 1);
    EXPECT_EQ(shell.settings.singleStep, 1);
    SimulationLoop();
    EXPECT_EQ(shell.settings.singleStep, 0);
    EXPECT_EQ(shell.test->m_stepCount, 1);
}

// With Shift alone the press is withheld from the scene's mouse handler but the release is passed
// on, which is what launches the bomb. Adding Ctrl makes the press an ordinary one again.
TEST_F(ShellTest, ShiftAloneSpawnsABombAndShiftWithCtrlDrags)
{
    SpyScene* spy = InstallSpy();
    MouseWithModifiers(GLUT_LEFT_BUTTON, GLUT_DOWN, 50, 50, GLUT_ACTIVE_SHIFT);
    EXPECT_TRUE(spy->m_bombSpawning);
    EXPECT_EQ(spy->mouseDowns, 0);
    EXPECT_EQ(spy->m_bombSpawnPoint, ScreenToWorld(50, 50));
    MouseWithModifiers(GLUT_LEFT_BUTTON, GLUT_UP, 60, 50, GLUT_ACTIVE_SHIFT);
    EXPECT_EQ(spy->mouseUps, 1);
    ASSERT_NE(spy->m_bomb, nullptr);

    MouseWithModifiers(GLUT_LEFT_BUTTON, GLUT_DOWN, 50, 50, GLUT_ACTIVE_SHIFT | GLUT_ACTIVE_CTRL);
    EXPECT_EQ(spy->mouseDowns, 1);
    EXPECT_FALSE(spy->m_bombSpawning);
    EXPECT_EQ(spy->m_mouseWorld, ScreenToWorld(50, 50));
}

TEST_F(ShellTest, TheScenesGetMousePointsInWorldCoordinates)
{
    SpyScene* spy = InstallSpy();
    MouseWithModifiers(GLUT_LEFT_BUTTON, GLUT_DOWN, 30, 300, 0);
    EXPECT_EQ(spy->m_mouseWorld, ScreenToWorld(30, 300));
    MouseMotion(40, 310);
    EXPECT_EQ(spy->m_mouseWorld, ScreenToWorld(40, 310));
    // The count stays at the 1 from the left press, so the middle button never reached the scene.
    MouseWithModifiers(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 10, 10, 0);
    EXPECT_EQ(spy->mouseDowns, 1);
}

TEST_F(ShellTest, ThePanelTakesClicksAndWheelTurnsOverIt)
{
    SpyScene* spy = InstallSpy();
    // The view is shell.tw pixels wide and the panel begins there, so this is 20 pixels inside the
    // panel, while tw - 1 below is the view's last column.
    int panelX = shell.tw + 20;
    MouseWithModifiers(GLUT_LEFT_BUTTON, GLUT_DOWN, panelX, 100, 0);
    MouseMotion(20, 100); // dragging out of the panel stays the panel's
    MouseWithModifiers(GLUT_LEFT_BUTTON, GLUT_UP, 20, 100, 0);
    EXPECT_EQ(spy->mouseDowns, 0);
    EXPECT_EQ(spy->mouseUps, 0);

    MouseWithModifiers(GLUT_RIGHT_BUTTON, GLUT_DOWN, panelX, 100, 0);
    EXPECT_FALSE(shell.rMouseDown);
    MouseWithModifiers(GLUT_RIGHT_BUTTON, GLUT_UP, panelX, 100, 0);

    MouseWheel(0, 1, panelX, 100);
    EXPECT_EQ(shell.viewZoom, 1.0f);
    MouseWheel(0, 1, shell.tw - 1, 100);
    EXPECT_LT(shell.viewZoom, 1.0f);
}

} // namespace
