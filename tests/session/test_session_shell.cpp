// The shell's side of sessions: Page Up and Page Down, looking back at a
// kept frame, going on from it, replaying a recording with the user's
// input ignored, going back over several redraws, and recordings made and
// stopped.
#include "app/session_shell.h"
#include "session/body_hash.h"
#include "tests/app/working_folder.h"
#include "tests/worldjson/scratch_folder.h"
#include "tests/support/recording_target.h"
#include "tests/support/scene_driver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// A budget so large that one redraw does all the going back asked for, for the tests that are not
// about spreading it out.
const float k_noBudgetLimit = 1e9f;

// The registry's rows and one more that a recording cannot name, as the
// program's document row.
class RowsWithADocument : public session::RegistryRows
{
public:
    // The extra row comes after the last scene, at index SceneCount(), and runs an empty Test.
    int Count() const override { return SceneCount() + 1; }
    const char* Title(int row) const override { return row < SceneCount() ? RegistryRows::Title(row) : "Document"; }
    Test* Create(int row) const override { return row < SceneCount() ? RegistryRows::Create(row) : new Test; }
    bool Recordable(int row) const override { return row < SceneCount(); }
};

const RowsWithADocument k_rows;

// Hash of the bodies in the scene the shell holds now, for comparing with the hash the timeline
// kept for a frame.
uint64_t SceneHash(const SessionShell& shell) { return session::HashBodies(*shell.Scene()->m_world).hash; }
int Bodies(const SessionShell& shell) { return shell.Scene()->m_world->GetBodyCount(); }

// What a redraw drew, call by call: kind, first point and text.
std::vector<std::string> Drawn(const DrawLog& log)
{
    // Two redraws compare equal when their calls match in number, order and these three parts;
    // further points of a call are not compared.
    std::vector<std::string> calls;
    for (const DrawCall& call : log.calls) {
        std::ostringstream line;
        line << int(call.kind) << " " << call.text;
        if (!call.points.empty())
            line << " " << call.points[0].x << "," << call.points[0].y;
        calls.push_back(line.str());
    }
    return calls;
}

// Drives a shell in the order input first, then a Frame with the settings both sides share. The
// shell writes to m_settings as well as reading it, for example setting pause on StepBack, so the
// tests change and check the same object.
class SessionShellTest : public testing::Test
{
protected:
    // The scene started live and run for `frames` frames, a drag and keys
    // on the way.
    void RunLive(const char* title, int frames)
    {
        m_shell.Start(FindSceneIndex(title), m_settings);
        for (int frame = 0; frame < frames; ++frame)
            LiveFrame(frame);
    }
    // A pattern that repeats over 40 frames: the button goes down at 10, 50, 90 and up at 30, 70,
    // 110, while the mouse moves at each frame, button or not. Frame 50 gives 50 % 40 = 10, so the
    // press is followed by a move to x = 0.5. Bombs are launched at frames 3, 28, 53 and so on.
    void LiveFrame(int frame)
    {
        if (frame % 40 == 10)
            m_shell.MouseDown(b2Vec2(0.0f, 5.0f));
        m_shell.MouseMove(b2Vec2(0.05f * float(frame % 40), 5.0f));
        if (frame % 40 == 30)
            m_shell.MouseUp(b2Vec2(2.0f, 5.0f));
        if (frame % 25 == 3)
            m_shell.LaunchBomb();
        Redraw();
    }
    void Redraw(float budget = k_noBudgetLimit) { m_shell.Frame(&m_settings, budget); }
    // Redraws until going back is done; the number of redraws it took.
    int RedrawUntilShown(float budget)
    {
        // At least one redraw is done, and the cap ends the loop if going back never finishes.
        int redraws = 0;
        do {
            Redraw(budget);
            ++redraws;
        } while (m_shell.Seeking() && redraws < 100000);
        return redraws;
    }
    DrawLog RedrawLogged()
    {
        DrawLog log;
        RecordingTarget target(log);
        Redraw();
        return log;
    }

    Settings m_settings;
    SessionShell m_shell{k_rows};
};

} // namespace

TEST_F(SessionShellTest, PageUpPausesAndShowsTheFrameBefore)
{
    RunLive("Vertical Stack", 100);
    // The last of the 100 frames is 99, so one step back goes to 98. The pause is set at once; the
    // frame shown is checked after the redraw.
    m_shell.StepBack(&m_settings);
    EXPECT_EQ(m_settings.pause, 1);
    Redraw();
    EXPECT_EQ(m_shell.Mode(), SessionMode::LookingBack);
    EXPECT_EQ(m_shell.ShownFrame(), 98);
    EXPECT_EQ(SceneHash(m_shell), m_shell.Timeline().KeptHash(98));
    // Two steps before one redraw add up: 98 goes to 96.
    m_shell.StepBack(&m_settings);
    m_shell.StepBack(&m_settings);
    Redraw();
    EXPECT_EQ(m_shell.ShownFrame(), 96);
    EXPECT_EQ(SceneHash(m_shell), m_shell.Timeline().KeptHash(96));
    EXPECT_EQ(m_shell.FrameCount(), 100);
}

// Looking back, every redraw draws the frame gone to again and steps
// nothing: a paused Tumbler adds no box while it is looked at.
TEST_F(SessionShellTest, LookingBackRedrawsTheKeptFrameWithoutStepping)
{
    m_settings.pause = 1;
    m_shell.Start(FindSceneIndex("Tumbler"), m_settings);
    for (int frame = 0; frame < 40; ++frame)
        Redraw();
    EXPECT_EQ(Bodies(m_shell), 40 + 3) << "paused, live, a box a frame";
    m_shell.StepBack(&m_settings);
    const DrawLog shown = RedrawLogged();
    const int bodies = Bodies(m_shell);
    // Frame 38 is the 39th frame, so it has 39 boxes and the same 3 other bodies.
    EXPECT_EQ(bodies, 42);
    for (int redraw = 0; redraw < 5; ++redraw) {
        EXPECT_EQ(Drawn(RedrawLogged()), Drawn(shown)) << "redraw " << redraw;
        EXPECT_EQ(Bodies(m_shell), bodies);
    }
    EXPECT_FALSE(shown.calls.empty());
    EXPECT_EQ(m_shell.FrameCount(), 40);
}

TEST_F(SessionShellTest, PageDownWalksTheKeptFramesThenStepsOnce)
{
    RunLive("Pyramid", 60);
    for (int i = 0; i < 5; ++i)
        m_shell.StepBack(&m_settings);
    Redraw();
    ASSERT_EQ(m_shell.ShownFrame(), 54);
    for (int frame = 55; frame < 60; ++frame) {
        m_shell.StepForward(&m_settings);
        Redraw();
        EXPECT_EQ(m_shell.ShownFrame(), frame);
        EXPECT_EQ(SceneHash(m_shell), m_shell.Timeline().KeptHash(frame));
    }
    // Nothing is kept past frame 59, so this step plays a new frame 60 and stays paused on it.
    m_shell.StepForward(&m_settings);
    Redraw();
    EXPECT_EQ(m_shell.FrameCount(), 61) << "one step past the last kept frame";
    EXPECT_EQ(m_shell.ShownFrame(), 60);
    EXPECT_EQ(m_shell.Mode(), SessionMode::LookingBack);
    EXPECT_EQ(m_settings.pause, 1);
    const int bodies = Bodies(m_shell);
    Redraw();
    EXPECT_EQ(m_shell.FrameCount(), 61) << "and no more";
    EXPECT_EQ(Bodies(m_shell), bodies);
}

TEST_F(SessionShellTest, GoingOnFromAPastFrameStartsANewBranch)
{
    RunLive("Vertical Stack", 80);
    for (int i = 0; i < 10; ++i)
        m_shell.StepBack(&m_settings);
    Redraw();
    ASSERT_EQ(m_shell.ShownFrame(), 69);
    // Ending the pause makes the next redraw play on from the frame shown: frames 0 to 69 stay and
    // the new one is number 70, which makes 71.
    m_settings.pause = 0;
    Redraw();
    EXPECT_EQ(m_shell.Mode(), SessionMode::Live);
    EXPECT_EQ(m_shell.FrameCount(), 71) << "the ten frames after 69 gave way to the new one";

    m_shell.StepBack(&m_settings);
    m_shell.StepBack(&m_settings);
    Redraw();
    // Two steps back from 70 show 68. The bomb branches at once, with no redraw needed: frames 0
    // to 68 are left, 69 in all.
    m_shell.LaunchBomb();
    EXPECT_EQ(m_shell.Mode(), SessionMode::Live);
    EXPECT_EQ(m_shell.FrameCount(), 69);
}

// A right-drag pans: while looking back its motion must not reach the
// scene, which would otherwise start a branch.
TEST_F(SessionShellTest, MotionLookingBackLeavesTheSceneAlone)
{
    RunLive("Pyramid", 50);
    m_shell.StepBack(&m_settings);
    Redraw();
    m_shell.MouseMove(b2Vec2(3.0f, 4.0f));
    EXPECT_EQ(m_shell.Mode(), SessionMode::LookingBack);
    EXPECT_EQ(m_shell.FrameCount(), 50);
    EXPECT_NE(m_shell.Scene()->m_mouseWorld.x, 3.0f);
}

// With a small budget, going back spreads over several redraws, which show
// the frame shown before with a progress line.
TEST_F(SessionShellTest, GoingBackOverSeveralRedrawsSaysHowFarItIs)
{
    RunLive("Pyramid", 299);
    DrawLog before;
    {
        RecordingTarget target(before);
        // Frame 299 is played apart from the rest so that its drawing can be logged as the picture
        // that must stay.
        LiveFrame(299);
    }
    m_shell.StepBack(&m_settings);
    ASSERT_TRUE(m_shell.Seeking());
    DrawLog during;
    {
        RecordingTarget target(during);
        // A budget of zero lets the redraw end before frame 298 is reached.
        Redraw(0.0f);
    }
    EXPECT_TRUE(m_shell.Seeking());
    EXPECT_EQ(Drawn(during), Drawn(before)) << "the frame shown before stays";
    // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
    // rest of the line open.
    EXPECT_EQ(m_shell.ProgressLine().rfind("Going to frame 298: ", 0), 0u) << m_shell.ProgressLine();
    EXPECT_FALSE(m_shell.TakesSceneInput());
    m_shell.LaunchBomb();
    // More than three redraws at this budget shows that the work was spread out and not done in
    // one go.
    EXPECT_GT(RedrawUntilShown(0.5f), 3);
    EXPECT_EQ(m_shell.ShownFrame(), 298);
    EXPECT_EQ(SceneHash(m_shell), m_shell.Timeline().KeptHash(298));
    EXPECT_EQ(m_shell.FrameCount(), 300) << "the bomb while going back was ignored";
    EXPECT_EQ(m_shell.ProgressLine(), "");
}

// The shell's settings follow the frame shown, except its pause.
TEST_F(SessionShellTest, SettingsFollowTheFrameShown)
{
    RunLive("Pyramid", 50);
    // Frames 0 to 49 were played with the default 60 Hz and 8 iterations, frames 50 to 59 with
    // these values, so 45 and 55 lie on either side of the change.
    m_settings.hz = 30.0f;
    m_settings.velocityIterations = 20;
    for (int frame = 50; frame < 60; ++frame)
        LiveFrame(frame);
    m_shell.GoTo(45, &m_settings);
    Redraw();
    EXPECT_EQ(m_settings.hz, 60.0f);
    EXPECT_EQ(m_settings.velocityIterations, 8);
    // Frame 45 was played with no pause, yet the shell stays paused.
    EXPECT_EQ(m_settings.pause, 1);
    m_shell.GoTo(55, &m_settings);
    Redraw();
    EXPECT_EQ(m_settings.hz, 30.0f);
    EXPECT_EQ(m_settings.velocityIterations, 20);
}

// Adds a folder for the recordings. The tests name their files without a path, so they rely on
// m_folder being the current folder while they run.
class SessionShellFiles : public SessionShellTest
{
protected:
    WorkingFolder m_folder;
};

// A recording keeps every scene from the start of the one running when it
// began; replayed, every frame plays as kept, whatever the user does.
TEST_F(SessionShellFiles, RecordingReplaysWithInputIgnored)
{
    RunLive("Vertical Stack", 30);
    std::string problem, message;
    // Recording starts after 30 frames, yet these are written too, which is why the message says
    // 90.
    ASSERT_TRUE(m_shell.StartRecording("take.json", &problem)) << problem;
    for (int frame = 30; frame < 60; ++frame)
        LiveFrame(frame);
    m_shell.SwitchScene(FindSceneIndex("Dominos"));
    for (int frame = 60; frame < 90; ++frame)
        LiveFrame(frame);
    ASSERT_TRUE(m_shell.StopRecording(&message));
    EXPECT_EQ(message, "Recorded 90 frames in take.json");
    const uint64_t last = m_shell.Timeline().KeptHash(89);

    SessionShell viewer(k_rows);
    Settings view;
    ASSERT_TRUE(viewer.StartReplay("take.json", &problem)) << problem;
    EXPECT_EQ(viewer.Row(), FindSceneIndex("Vertical Stack"));
    // The recording has 90 frames; the five redraws beyond them show that the replay stays at its
    // last one. The calls before each Frame would change the scene or start another if they got
    // through.
    for (int frame = 0; frame < 95; ++frame) {
        viewer.Keyboard('a');
        viewer.MouseDown(b2Vec2(0.0f, 5.0f));
        viewer.MouseMove(b2Vec2(1.0f, 5.0f));
        viewer.LaunchBomb();
        viewer.Restart();
        viewer.SwitchScene(FindSceneIndex("Pyramid"));
        viewer.Frame(&view, k_noBudgetLimit);
    }
    // Here -1 means that no replayed frame differed from the recording.
    EXPECT_EQ(viewer.DifferingFrame(), -1);
    EXPECT_EQ(viewer.FrameCount(), 90);
    EXPECT_EQ(viewer.ShownFrame(), 89);
    EXPECT_EQ(viewer.Row(), FindSceneIndex("Dominos"));
    EXPECT_EQ(session::HashBodies(*viewer.Scene()->m_world).hash, last);
}

TEST_F(SessionShellFiles, TheViewerPausesAndStepsTheReplay)
{
    RunLive("Pyramid", 20);
    std::string problem, message;
    ASSERT_TRUE(m_shell.StartRecording("take.json", &problem)) << problem;
    ASSERT_TRUE(m_shell.StopRecording(&message)) << message;

    SessionShell viewer(k_rows);
    Settings view;
    ASSERT_TRUE(viewer.StartReplay("take.json", &problem)) << problem;
    view.pause = 1;
    for (int i = 0; i < 3; ++i)
        viewer.Frame(&view, k_noBudgetLimit);
    EXPECT_EQ(viewer.ShownFrame(), -1) << "paused before its first frame";
    view.singleStep = 1;
    viewer.Frame(&view, k_noBudgetLimit);
    // The second redraw must not step again: the first used up singleStep.
    viewer.Frame(&view, k_noBudgetLimit);
    EXPECT_EQ(viewer.ShownFrame(), 0);
    EXPECT_EQ(view.singleStep, 0);
    viewer.StepForward(&view);
    viewer.Frame(&view, k_noBudgetLimit);
    EXPECT_EQ(viewer.ShownFrame(), 1);
    view.pause = 0;
    // Frames 2 to 19 need 18 redraws; the other 12 find nothing left to play.
    for (int i = 0; i < 30; ++i)
        viewer.Frame(&view, k_noBudgetLimit);
    EXPECT_EQ(viewer.ShownFrame(), 19) << "the replay stops at its last frame";
    EXPECT_EQ(viewer.Mode(), SessionMode::Replaying);
    EXPECT_EQ(viewer.DifferingFrame(), -1);

    // Stopped, the replay is the scene's history: going on branches from it.
    viewer.StepBack(&view);
    viewer.Frame(&view, k_noBudgetLimit);
    viewer.StopReplay();
    // Taken before the bomb branches off at frame 18 and drops frame 19, to show later that the
    // frame branched from is unchanged.
    const uint64_t shown = viewer.Timeline().KeptHash(18);
    viewer.LaunchBomb();
    viewer.Frame(&view, k_noBudgetLimit);
    EXPECT_EQ(viewer.Mode(), SessionMode::Live);
    EXPECT_EQ(viewer.FrameCount(), 20) << "frames 0 to 18 of the replay, and the new one";
    EXPECT_EQ(viewer.Timeline().KeptHash(18), shown);
}

TEST_F(SessionShellFiles, RecordingsNeverReplaceAFile)
{
    { std::ofstream("taken.json") << "mine"; }
    RunLive("Pyramid", 5);
    std::string problem;
    bool exists = false;
    EXPECT_FALSE(m_shell.StartRecording("taken.json", &problem, &exists));
    EXPECT_TRUE(exists);
    EXPECT_FALSE(m_shell.Recording());
    EXPECT_EQ(FileContents("taken.json"), "mine");
}

TEST_F(SessionShellFiles, DocumentsAreNotRecorded)
{
    RunLive("Pyramid", 5);
    std::string problem, message;
    ASSERT_TRUE(m_shell.StartRecording("take.json", &problem)) << problem;
    for (int frame = 5; frame < 10; ++frame)
        LiveFrame(frame);
    m_shell.SwitchScene(SceneCount()); // the document's row
    EXPECT_FALSE(m_shell.Recording()) << "stopped, and written, before the document runs";
    EXPECT_EQ(m_shell.TakeMessage(), "Recorded 10 frames in take.json (documents are not recorded)");
    EXPECT_EQ(m_shell.TakeMessage(), "");
    session::Recording read;
    // Reading the file back shows that it was completed when the scene switched.
    EXPECT_TRUE(session::ReadRecording("take.json", k_rows, &read, &problem)) << problem;
    LiveFrame(10);
    EXPECT_FALSE(m_shell.StartRecording("more.json", &problem));
    EXPECT_EQ(problem, "A world document is not recorded: switch to a scene of the list first");
}

TEST_F(SessionShellFiles, BadRecordingsLeaveTheSessionAsItWas)
{
    RunLive("Pyramid", 20);
    { std::ofstream("cut.json") << "{ \"format\" : \"Scenelab session\", "; }
    std::string problem;
    EXPECT_FALSE(m_shell.StartReplay("cut.json", &problem));
    EXPECT_EQ(problem, "cut.json: cut short: the text ends before the recording does");
    EXPECT_EQ(m_shell.Mode(), SessionMode::Live);
    EXPECT_EQ(m_shell.FrameCount(), 20);
    // The refused replay left the live run in place, so it goes on with frame 20.
    LiveFrame(20);
    EXPECT_EQ(m_shell.FrameCount(), 21);
}
