#include "tests/app/panel_fixture.h"

#include "app/panel_image.h"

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

// While the panel does not change it is drawn from an image of itself: the
// window shows the same pixels as when it was drawn from its draw data, the
// panel's soft left edge blended over a shape of the view beneath it too.
TEST_F(PanelTest, APanelDrawnFromItsImageShowsTheSamePixels)
{
    b2BodyDef bd;
    b2Body* body = spy->m_world->CreateBody(&bd);
    b2PolygonShape box; // across the view's right edge, under the panel's
    box.SetAsBox(6.0f, 10.0f, b2Vec2(22.0f, 20.0f), 0.0f);
    body->CreateFixture(&box, 0.0f);
    MouseWithModifiers(GLUT_LEFT_BUTTON, GLUT_UP, kPauseButton[0], kPauseButton[1], 0); // hovered: new draw data
    PanelPassiveMotion(kPauseButton[0], kPauseButton[1]);
    Frames(1);
    const std::vector<unsigned char> drawn = ShownPixels(0, 0, shell.width, shell.height);
    const int before = PanelImageFrames();
    Frames(3);
    ASSERT_GT(PanelImageFrames(), before) << "the unchanged panel was never drawn from its image";
    const std::vector<unsigned char> fromImage = ShownPixels(0, 0, shell.width, shell.height);
    int differing = 0, firstX = -1, firstY = -1;
    for (size_t i = 0; i < drawn.size(); i += 3)
        if (drawn[i] != fromImage[i] || drawn[i + 1] != fromImage[i + 1] || drawn[i + 2] != fromImage[i + 2])
            if (differing++ == 0) {
                firstX = int(i / 3) % shell.width;
                firstY = int(i / 3) / shell.width;
            }
    EXPECT_EQ(differing, 0) << "first at (" << firstX << ", " << firstY << ") from the top left";
    const int edge = shell.width - PanelWidth() - 1; // the view's last column
    EXPECT_NE(drawn[size_t(shell.height / 2 * shell.width + edge) * 3 + 1], 0) << "the box is under the panel's edge";
}

// The panel's own windows draw on its side of the window only, so a panel
// drawn from its image draws nothing over the view, even with the view's
// last column under a scene's box.
TEST_F(PanelTest, APanelFromItsImageDrawsNothingOverTheView)
{
    b2BodyDef bd;
    b2Body* body = spy->m_world->CreateBody(&bd);
    b2PolygonShape box;
    box.SetAsBox(6.0f, 10.0f, b2Vec2(22.0f, 20.0f), 0.0f);
    body->CreateFixture(&box, 0.0f);
    const int images = PanelImageFrames(), spills = PanelSpillFrames();
    Frames(4);
    ASSERT_GT(PanelImageFrames(), images) << "the unchanged panel was never drawn from its image";
    EXPECT_EQ(PanelSpillFrames(), spills);
    const int left = shell.width - PanelWidth();
    const ImDrawData& data = *ImGui::GetDrawData();
    for (int n = 0; n < data.CmdListsCount; ++n)
        for (const ImDrawCmd& command : data.CmdLists[n]->CmdBuffer)
            EXPECT_GE(command.ClipRect.x, float(left)) << data.CmdLists[n]->_OwnerName;
}

// What a panel's draw data puts left of the panel's edge blends over the
// view, which changes from frame to frame: it is drawn again every frame
// over the view of that frame, also while the rest comes from the image.
TEST_F(PanelTest, WhatThePanelDrawsOverTheViewIsDrawnEveryFrame)
{
    const int left = shell.width - PanelWidth();
    ImDrawList list(ImGui::GetDrawListSharedData());
    list._ResetForNewFrame();
    list.PushClipRect(ImVec2(0.0f, 0.0f), ImVec2(float(shell.width), float(shell.height)));
    list.PushTextureID(ImGui::GetIO().Fonts->TexID);
    list.AddRectFilled(ImVec2(float(left), 0.0f), ImVec2(float(shell.width), float(shell.height)), IM_COL32(40, 40, 40, 255));
    // Half over the view, translucent.
    list.AddRectFilled(ImVec2(float(left - 20), 100.0f), ImVec2(float(left + 20), 140.0f), IM_COL32(255, 0, 0, 128));
    ImDrawList* lists[1] = {&list};
    ImDrawData data;
    data.Valid = true;
    data.CmdLists = lists;
    data.CmdListsCount = 1;
    data.TotalVtxCount = list.VtxBuffer.Size;
    data.TotalIdxCount = list.IdxBuffer.Size;
    data.DisplaySize = ImVec2(float(shell.width), float(shell.height));
    data.FramebufferScale = ImVec2(1.0f, 1.0f);

    const int before = PanelImageFrames();
    for (int frame = 0; frame < 4; ++frame) {
        const float view = 0.2f * float(frame); // a view that changes
        glClearColor(0.0f, view, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        RenderPanel(&data, left, shell.width, shell.height);
        const std::vector<unsigned char> over = ShownPixels(left - 10, 120, 1, 1);
        const std::vector<unsigned char> beside = ShownPixels(left - 30, 120, 1, 1);
        const std::vector<unsigned char> inside = ShownPixels(left + 10, 120, 1, 1);
        EXPECT_NEAR(over[0], 128, 1) << "frame " << frame;
        EXPECT_NEAR(over[1], beside[1] / 2, 1) << "frame " << frame << ": blended over this frame's view";
        EXPECT_NEAR(inside[0], (255 + 40) / 2, 1) << "frame " << frame;
        EXPECT_NEAR(inside[1], 40 / 2, 1) << "frame " << frame << ": the panel's own background under it";
    }
    EXPECT_GE(PanelImageFrames(), before + 2) << "the last frames came from the image";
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
