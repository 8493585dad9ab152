#include "tests/app/app_fixture.h"

namespace {

// Window pixels of panel controls in a 640 x 480 window.
const int kVelItersField[2] = {470, 46};
const int kHertzField[2] = {470, 80};
const int kAabbsCheckBox[2] = {458, 220};
const int kPauseButton[2] = {538, 364};
const unsigned char kEnter = 13;

class PanelTest : public ShellTest
{
protected:
    void SetUp() override
    {
        static bool panelCreated = false;
        if (!panelCreated) {
            PanelInit();
            panelCreated = true;
        }
        ShellTest::SetUp();
        spy = InstallSpy();
        Frames(2);
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            SimulationLoop();
    }

    void Click(const int at[2])
    {
        MouseWithModifiers(GLUT_LEFT_BUTTON, GLUT_DOWN, at[0], at[1], 0);
        MouseWithModifiers(GLUT_LEFT_BUTTON, GLUT_UP, at[0], at[1], 0);
        Frames(2);
    }

    void Type(const char* text)
    {
        for (const char* c = text; *c; ++c) {
            Keyboard(static_cast<unsigned char>(*c), 0, 0);
            KeyboardUp(static_cast<unsigned char>(*c), 0, 0);
            Frames(1);
        }
    }

    void PressEnter()
    {
        Keyboard(kEnter, 0, 0);
        KeyboardUp(kEnter, 0, 0);
        Frames(2);
    }

    void LeaveField()
    {
        const int view[2] = {100, 100};
        Click(view);
    }

    SpyScene* spy = nullptr;
};

TEST_F(PanelTest, TypingIntoAFieldGoesToThePanelAndAppliesOnEnter)
{
    Click(kVelItersField);
    ASSERT_TRUE(PanelEditingField());
    Type("25");
    EXPECT_EQ(settings.velocityIterations, 8) << "no value is applied halfway through typing";
    PressEnter();
    EXPECT_EQ(settings.velocityIterations, 25);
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
    EXPECT_EQ(settingsHz, 5.0f);
    Click(kHertzField);
    Type("900");
    PressEnter();
    EXPECT_EQ(settingsHz, 200.0f);
    Click(kVelItersField);
    Type("0");
    PressEnter();
    EXPECT_EQ(settings.velocityIterations, 1);
    LeaveField();
}

TEST_F(PanelTest, AfterAClickOnTheViewKeysReachTheShellAgain)
{
    Click(kVelItersField);
    Keyboard('p', 0, 0);
    EXPECT_EQ(settings.pause, 0) << "'p' typed into a field does not pause";
    LeaveField();
    EXPECT_FALSE(PanelEditingField());
    Keyboard('p', 0, 0);
    EXPECT_EQ(settings.pause, 1);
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
    EXPECT_EQ(settingsHz, 120.0f);
    LeaveField();
}

TEST_F(PanelTest, CheckBoxesAndButtonsChangeTheLiveSettings)
{
    Click(kAabbsCheckBox);
    EXPECT_EQ(settings.drawAABBs, 1);
    Click(kAabbsCheckBox);
    EXPECT_EQ(settings.drawAABBs, 0);
    Click(kPauseButton);
    EXPECT_EQ(settings.pause, 1);
    Click(kPauseButton);
    EXPECT_EQ(settings.pause, 0);
    EXPECT_EQ(spy->mouseDowns, 0) << "clicks on the panel never reach the scene";
}

} // namespace
