#include "tests/app/panel_fixture.h"

namespace {

// Window pixels of panel controls in a 640 x 480 window.
const int kVelItersField[2] = {470, 46};
const int kHertzField[2] = {470, 80};
const int kAabbsCheckBox[2] = {458, 220};
const int kPauseButton[2] = {538, 364};
const int kQuitButton[2] = {538, 415};
const int kSceneList[2] = {540, 28};

TEST_F(PanelTest, TypingIntoAFieldGoesToThePanelAndAppliesOnEnter)
{
    Click(kVelItersField);
    ASSERT_TRUE(PanelEditingField());
    Type("25");
    EXPECT_EQ(shell.settings.velocityIterations, 8) << "no value is applied halfway through typing";
    PressEnter();
    EXPECT_EQ(shell.settings.velocityIterations, 25);
    EXPECT_EQ(spy->keys, "");
    EXPECT_EQ(spy->keysUp, "");
    EXPECT_EQ(spy->mouseDowns, 0);
    LeaveField();
}

TEST_F(PanelTest, FieldsKeepTheirLimits)
{
    Click(kHertzField);
    Type("1");
    PressEnter();
    EXPECT_EQ(shell.settingsHz, 5.0f);
    Click(kHertzField);
    Type("900");
    PressEnter();
    EXPECT_EQ(shell.settingsHz, 200.0f);
    Click(kVelItersField);
    Type("0");
    PressEnter();
    EXPECT_EQ(shell.settings.velocityIterations, 1);
    LeaveField();
}

TEST_F(PanelTest, AfterAClickOnTheViewKeysReachTheShellAgain)
{
    Click(kVelItersField);
    KeyboardWithModifiers('p', 0, 0, 0);
    EXPECT_EQ(shell.settings.pause, 0) << "'p' typed into a field does not pause";
    LeaveField();
    EXPECT_FALSE(PanelEditingField());
    Keyboard('p', 0, 0);
    EXPECT_EQ(shell.settings.pause, 1);
    Keyboard('w', 0, 0);
    EXPECT_EQ(spy->keys, "w");
}

TEST_F(PanelTest, AKeyHeldBeforeEditingStillReleasesInTheScene)
{
    Keyboard('w', 0, 0);
    Click(kVelItersField);
    KeyboardUp('w', 0, 0);
    EXPECT_EQ(spy->keys, "w");
    EXPECT_EQ(spy->keysUp, "w");
    LeaveField();
}

TEST_F(PanelTest, CameraKeysDoNotLeaveKeysHeldInThePanel)
{
    KeyboardSpecial(GLUT_KEY_LEFT, 0, 0);
    PanelSpecialUp(GLUT_KEY_LEFT, 0, 0);
    KeyboardSpecial(GLUT_KEY_HOME, 0, 0);
    PanelSpecialUp(GLUT_KEY_HOME, 0, 0);
    Click(kHertzField);
    Type("120");
    PressEnter();
    EXPECT_EQ(shell.settingsHz, 120.0f);
    LeaveField();
}

// Keys typed faster than the frames come: every one reaches the field, in
// order, and nothing is printed.
TEST_F(PanelTest, KeysTypedBetweenTwoFramesAreAllTaken)
{
    const std::string backspaces = {char(kBackspace), char(kBackspace)};
    const std::string enter = {char(kEnter)};
    const struct
    {
        const char* name;
        std::vector<std::string> bursts; // frames run between two bursts
        int expected;
    } cases[] = {
        {"two backspaces 1 ms apart", {"1", "2", "3", backspaces, enter}, 1},
        {"all in one burst", {"123" + backspaces + enter}, 1},
        {"the same digit twice", {"4", "55", enter}, 455},
        {"a digit and its own backspace", {"6", std::string("7") + char(kBackspace), "8", enter}, 68},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shell.settings.velocityIterations = 8;
        Click(kVelItersField);
        ASSERT_TRUE(PanelEditingField());
        testing::internal::CaptureStderr();
        for (const std::string& burst : c.bursts) {
            for (char key : burst)
                Stroke(static_cast<unsigned char>(key));
            Frames(1);
        }
        Frames(20);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(shell.settings.velocityIterations, c.expected);
        EXPECT_EQ(spy->keys, "");
        LeaveField();
    }
}

// A held key that the window system repeats as presses without releases:
// every repeat counts.
TEST_F(PanelTest, RepeatedPressesOfAHeldKeyAllCount)
{
    Click(kVelItersField);
    ASSERT_TRUE(PanelEditingField());
    Type("1234");
    for (int i = 0; i < 2; ++i)
        KeyboardWithModifiers(kBackspace, 0, 0, 0);
    KeyboardUp(kBackspace, 0, 0);
    PressEnter();
    Frames(10);
    EXPECT_EQ(shell.settings.velocityIterations, 12);
    LeaveField();
}

// The panel hears Esc first: with the scene list open it closes the list
// (the program goes on); with the list closed it is the shell's again.
TEST_F(PanelTest, EscClosesTheOpenSceneList)
{
    Click(kSceneList);
    ASSERT_TRUE(AnyPopupOpen()) << "the click did not open the list";
    // Checked before pressing it: if the shell got this Esc, it would quit.
    ASSERT_TRUE(PanelTakesKey(kEscape));
    Stroke(kEscape);
    Frames(2);
    EXPECT_FALSE(AnyPopupOpen());
    EXPECT_FALSE(PanelTakesKey(kEscape)) << "Esc quits again once the list is closed";
    EXPECT_EQ(shell.testSelection, 0);
    EXPECT_EQ(shell.test, spy);
    EXPECT_EQ(spy->keys, "");
    EXPECT_EQ(spy->keysUp, "");
}

TEST_F(PanelTest, CheckBoxesAndButtonsChangeTheLiveSettings)
{
    Click(kAabbsCheckBox);
    EXPECT_EQ(shell.settings.drawAABBs, 1);
    Click(kAabbsCheckBox);
    EXPECT_EQ(shell.settings.drawAABBs, 0);
    Click(kPauseButton);
    EXPECT_EQ(shell.settings.pause, 1);
    Click(kPauseButton);
    EXPECT_EQ(shell.settings.pause, 0);
    EXPECT_EQ(spy->mouseDowns, 0) << "clicks on the panel never reach the scene";
}

// The Quit button asks; the frame loop leaves the main loop with status 0 at
// the end of the frame, and the process ends once the loop has returned.
TEST_F(PanelTest, QuitButtonLeavesTheMainLoopAtTheEndOfTheFrame)
{
    Click(kQuitButton);
    EXPECT_TRUE(shell.quitting);
    EXPECT_EQ(shell.exitStatus, 0);
    EXPECT_FALSE(shell.requests.quit) << "the request was not taken";
    EXPECT_EQ(shell.test, spy);
    EXPECT_EQ(shell.settings.pause, 0) << "the click pressed another button";
}

} // namespace
