// Sessions in the window: a scripted session through the shell's own input
// callbacks, recorded, then replayed in the window (with the same input,
// which a replay ignores) and by the worldjson tool; Page Up and Page Down;
// going back over several frames; a new branch; the list following a
// replay's scenes.
#include "tests/app/app_fixture.h"
#include "tests/app/working_folder.h"
#include "tests/support/tool_process.h"
#include "tests/support/every_scene.h"

#include "session/body_hash.h"

#include <cstdlib>

namespace {

const int k_scriptFrames = 110;

uint64_t SceneHash() { return session::HashBodies(*shell.test->m_world).hash; }

// The window pixel over a world point, under the current camera.
void PixelOf(const b2Vec2& p, int* x, int* y)
{
    b2Vec2 lower, upper;
    ViewBounds(&lower, &upper);
    *x = int((p.x - lower.x) / (upper.x - lower.x) * float(shell.tw));
    *y = int(float(shell.th) - (p.y - lower.y) / (upper.y - lower.y) * float(shell.th));
}

// The first dynamic body's centre, or the middle of the view.
void DragStart(int* x, int* y)
{
    for (b2Body* body = shell.test->m_world->GetBodyList(); body; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody) {
            PixelOf(body->GetWorldCenter(), x, y);
            return;
        }
    *x = shell.tw / 2;
    *y = shell.th / 2;
}

void Stroke(unsigned char key)
{
    KeyboardWithModifiers(key, 0, 0, 0);
    KeyboardUp(key, 0, 0);
}

// One frame of a user's session: scene keys held, a body dragged, a bomb
// aimed with Shift and one dropped with space, the Hertz and iterations
// changed, a pause with a single step, a right-drag pan, a restart.
void ScriptFrame(int frame)
{
    static int x = 0, y = 0;
    const char keys[] = "qweasdm";
    if (frame >= 3 && frame < 3 + 7)
        KeyboardWithModifiers(static_cast<unsigned char>(keys[frame - 3]), 0, 0, 0);
    if (frame >= 6 && frame < 6 + 7)
        KeyboardUp(static_cast<unsigned char>(keys[frame - 6]), 0, 0);
    if (frame == 20) {
        DragStart(&x, &y);
        MouseWithModifiers(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y, 0);
    } else if (frame > 20 && frame < 36) {
        MouseMotion(x + 2 * (frame - 20), y - (frame - 20));
        MouseMotion(x + 2 * (frame - 20) + 1, y - (frame - 20));
    } else if (frame == 36) {
        MouseWithModifiers(GLUT_LEFT_BUTTON, GLUT_UP, x + 30, y - 16, 0);
    } else if (frame == 40) {
        MouseWithModifiers(GLUT_LEFT_BUTTON, GLUT_DOWN, 120, 120, GLUT_ACTIVE_SHIFT);
    } else if (frame > 40 && frame < 48) {
        MouseMotion(120 - 3 * (frame - 40), 124);
    } else if (frame == 48) {
        MouseWithModifiers(GLUT_LEFT_BUTTON, GLUT_UP, 96, 124, GLUT_ACTIVE_SHIFT);
    }
    switch (frame) {
    case 50: Stroke(' '); break;
    case 55: shell.settingsHz = 30.0f; shell.settings.velocityIterations = 12; break;
    case 65: Stroke('p'); break;
    case 70: SingleStep(0); break;
    case 75: Stroke('p'); shell.settingsHz = 60.0f; break;
    case 80: MouseWithModifiers(GLUT_RIGHT_BUTTON, GLUT_DOWN, 200, 200, 0); break;
    case 81: case 82: case 83: MouseMotion(200 + 5 * (frame - 80), 200); break;
    case 84: MouseWithModifiers(GLUT_RIGHT_BUTTON, GLUT_UP, 215, 200, 0); break;
    case 95: Stroke('r'); break;
    default: break;
    }
    SimulationLoop();
}

class SessionShellTest : public ShellTest
{
protected:
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            SimulationLoop();
    }
    // Frames until going back is done.
    void FramesUntilShown()
    {
        for (int i = 0; i < 10000 && shell.session->Seeking(); ++i)
            SimulationLoop();
        ASSERT_FALSE(shell.session->Seeking());
    }
    void Special(int key) { KeyboardSpecialWithModifiers(key, 0, 0, 0); }
    void SwitchTo(const char* title)
    {
        shell.testSelection = FindSceneIndex(title);
        SimulationLoop();
        ASSERT_STREQ(shell.entry->name, title);
    }

    WorkingFolder m_folder;
};

} // namespace

class EverySceneInTheWindow : public SessionShellTest, public testing::WithParamInterface<int>
{
};

// The scene's session recorded as --record records it, then played again
// by the tool and in the window: every frame as it was, the last one's
// bodies too, though the same input comes again during the replay.
TEST_P(EverySceneInTheWindow, RecordedSessionReplaysInTheWindowAndInTheTool)
{
    if (GetParam() != shell.testIndex) {
        shell.testSelection = GetParam();
        SimulationLoop(); // the scene starts at the end of this frame
    }
    std::string problem;
    ASSERT_TRUE(RecordFromCommandLine("take.json", &problem)) << problem;
    for (int frame = 0; frame < k_scriptFrames; ++frame)
        ScriptFrame(frame);
    const int frames = shell.session->FrameCount();
    ASSERT_EQ(frames, k_scriptFrames);
    const uint64_t last = shell.session->Timeline().KeptHash(frames - 1);
    ASSERT_TRUE(FinishRecording(&problem)) << problem;

    ToolRun run = RunTool({"replay", "take.json"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(SummaryValue(run.out, "frames"), std::to_string(frames)) << run.out;
    EXPECT_EQ(SummaryValue(run.out, "hash"), session::HashText(last)) << run.out;

    srand(31337); // the stream elsewhere, as in another process
    shell.settings = Settings();
    ASSERT_TRUE(ReplayFromCommandLine("take.json", &problem)) << problem;
    for (int frame = 0; frame < k_scriptFrames; ++frame)
        ScriptFrame(frame);
    for (int i = 0; i < 100 && shell.session->ShownFrame() < frames - 1; ++i)
        SimulationLoop();
    EXPECT_EQ(shell.session->DifferingFrame(), -1);
    EXPECT_EQ(shell.session->ShownFrame(), frames - 1);
    EXPECT_EQ(shell.session->FrameCount(), frames) << "input during the replay was kept";
    EXPECT_EQ(SceneHash(), last);
}

INSTANTIATE_FOR_EVERY_SCENE(EverySceneInTheWindow);

TEST_F(SessionShellTest, PageUpAndPageDownStepThroughTheKeptFrames)
{
    SwitchTo("Vertical Stack");
    Frames(100);
    Special(GLUT_KEY_PAGE_UP);
    EXPECT_EQ(shell.settings.pause, 1);
    FramesUntilShown();
    EXPECT_EQ(shell.session->ShownFrame(), 98);
    EXPECT_EQ(SceneHash(), shell.session->Timeline().KeptHash(98));
    Frames(5);
    EXPECT_EQ(shell.session->ShownFrame(), 98) << "nothing steps while a past frame is shown";
    EXPECT_EQ(SceneHash(), shell.session->Timeline().KeptHash(98));

    Special(GLUT_KEY_PAGE_DOWN);
    Frames(1);
    EXPECT_EQ(shell.session->ShownFrame(), 99);
    EXPECT_EQ(SceneHash(), shell.session->Timeline().KeptHash(99));
    Special(GLUT_KEY_PAGE_DOWN);
    Frames(3);
    EXPECT_EQ(shell.session->FrameCount(), 101) << "one step past the last frame";
    EXPECT_EQ(shell.session->ShownFrame(), 100);
}

// Going back over 600 frames takes longer than a frame: the frames after
// the key say how far it is, until the frame gone to shows.
TEST_F(SessionShellTest, GoingBackFarSaysHowFarItIs)
{
    SwitchTo("Pyramid");
    Frames(600);
    Special(GLUT_KEY_PAGE_UP);
    Frames(1);
    ASSERT_TRUE(shell.session->Seeking());
    EXPECT_EQ(shell.session->ProgressLine().rfind("Going to frame 598: ", 0), 0u) << shell.session->ProgressLine();
    FramesUntilShown();
    EXPECT_EQ(shell.session->ShownFrame(), 598);
    EXPECT_EQ(SceneHash(), shell.session->Timeline().KeptHash(598));
}

TEST_F(SessionShellTest, NewInputAfterGoingBackIsKept)
{
    SwitchTo("Vertical Stack");
    Frames(80);
    for (int i = 0; i < 5; ++i)
        Special(GLUT_KEY_PAGE_UP);
    FramesUntilShown();
    ASSERT_EQ(shell.session->ShownFrame(), 74);
    Stroke(' ');
    EXPECT_EQ(shell.session->Mode(), SessionMode::Live);
    Frames(10);
    EXPECT_EQ(shell.session->FrameCount(), 85);
    EXPECT_NE(shell.test->m_bomb, nullptr);
}

// The list shows the scene a replay runs; the brackets and the list change
// nothing until the replay stops.
TEST_F(SessionShellTest, TheListFollowsTheReplaysScenes)
{
    SwitchTo("Pyramid");
    std::string problem;
    ASSERT_TRUE(RecordFromCommandLine("take.json", &problem)) << problem;
    Frames(10);
    Stroke(']');
    Frames(10);
    ASSERT_TRUE(FinishRecording(&problem)) << problem;
    const int next = FindSceneIndex("Pyramid") + 1;
    ASSERT_EQ(shell.testIndex, next);

    SwitchTo("Web");
    ASSERT_TRUE(ReplayFromCommandLine("take.json", &problem)) << problem;
    EXPECT_STREQ(shell.entry->name, "Pyramid");
    Frames(3);
    Stroke('[');
    Stroke('[');
    Frames(1);
    EXPECT_STREQ(shell.entry->name, "Pyramid");
    EXPECT_EQ(shell.testSelection, shell.testIndex);
    Frames(10);
    EXPECT_EQ(shell.testIndex, next);
    EXPECT_EQ(shell.testSelection, next);
    EXPECT_EQ(shell.session->DifferingFrame(), -1);

    StopReplay();
    Stroke(']');
    Frames(1);
    EXPECT_EQ(shell.testIndex, next + 1) << "stopped, the replay gives the list back";
}
