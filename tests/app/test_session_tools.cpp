// The session's tools under Tools: Record / Stop recording, the Replay
// field, Stop replay, the frame slider, and the notice over the view.
#include "tests/app/panel_fixture.h"
#include "tests/app/working_folder.h"

#include "session/body_hash.h"
#include "session/recording_file.h"

#include <fstream>

namespace {

// Hashes the bodies as they are now, to compare with the hash the timeline kept for a frame.
uint64_t SceneHash() { return session::HashBodies(*shell.test->m_world).hash; }

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

class SessionToolsTest : public PanelTest
{
protected:
    // The switch happens at the end of a frame, so frames must run before the title is checked.
    void RunScene(const char* title)
    {
        shell.testSelection = FindSceneIndex(title);
        Frames(2);
        ASSERT_STREQ(RunningTitle(), title);
    }
    void ShowSessionTools()
    {
        OpenTools();
        ScrollPanelDown();
    }
    // Works on a control under Tools, so it opens and scrolls to them first. Many frames may pass
    // before it returns, and the scene goes on running meanwhile.
    void TypeInto(const char* control, const char* text)
    {
        ShowSessionTools();
        ClickControl(control);
        ASSERT_TRUE(PanelEditingField());
        Type(text);
        PressEnter();
        // Waits for the field to close after Enter; the limit of 40 frames keeps a field that
        // stays open from hanging the test.
        for (int i = 0; i < 40 && PanelEditingField(); ++i)
            Frames(1);
        Frames(1);
    }
    // The recording's name from "Recording to NAME".
    std::string RecordingName() const
    {
        // "Recording to a.json" gives "a.json"; any other message gives an empty string.
        const std::string start = "Recording to ";
        return StartsWith(shell.sessionMessage, start) ? shell.sessionMessage.substr(start.size()) : std::string();
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it spans the whole
    // test.
    WorkingFolder m_folder;
};

} // namespace

// Record names its file like a screenshot; Stop writes it. A second
// recording in the same second takes a name of its own.
TEST_F(SessionToolsTest, RecordAndStopWriteANewFileEachTime)
{
    RunScene("Pyramid");
    ShowSessionTools();
    std::vector<std::string> names;
    for (int take = 0; take < 2; ++take) {
        ClickControl("Record");
        Frames(1);
        ASSERT_TRUE(shell.session->Recording()) << shell.sessionMessage;
        const std::string name = RecordingName();
        EXPECT_TRUE(StartsWith(name, "Pyramid-")) << shell.sessionMessage;
        // 13 is the length of ".session.json".
        EXPECT_EQ(name.substr(name.size() - 13), ".session.json") << name;
        names.push_back(name);
        Frames(10);
        // The same control stops the recording, so it is clicked under the same label.
        ClickControl("Record");
        Frames(1);
        EXPECT_FALSE(shell.session->Recording());
        EXPECT_TRUE(StartsWith(shell.sessionMessage, "Recorded ")) << shell.sessionMessage;
        EXPECT_NE(shell.sessionMessage.find(" frames in " + name), std::string::npos) << shell.sessionMessage;
    }
    EXPECT_NE(names[0], names[1]);
    for (const std::string& name : names) {
        session::Recording read;
        std::string problem;
        EXPECT_TRUE(session::ReadRecording(name.c_str(), shell.session->Timeline().Rows(), &read, &problem)) << problem;
        // Only 10 frames run between the clicks, so more than 10 in the file means that earlier
        // ones were included.
        EXPECT_GT(read.frames.size(), 10u) << "the recording begins with the scene's start";
    }
}

TEST_F(SessionToolsTest, TheReplayFieldReplaysAndStopReplayGivesTheSceneBack)
{
    RunScene("Vertical Stack");
    std::string problem;
    ASSERT_TRUE(RecordFromCommandLine("take.json", &problem)) << problem;
    Frames(40);
    ASSERT_TRUE(FinishRecording(&problem)) << problem;
    // Taken while Vertical Stack still runs, for the replay to be measured against. Frames count
    // from 0, so the last one is FrameCount() - 1.
    const uint64_t last = shell.session->Timeline().KeptHash(shell.session->FrameCount() - 1);
    const int frames = shell.session->FrameCount();
    // Leaves for another scene, so that the title check below shows that the replay itself brought
    // Vertical Stack back.
    RunScene("Pyramid");

    TypeInto("Replay", "take.json");
    EXPECT_EQ(shell.session->Mode(), SessionMode::Replaying) << shell.sessionMessage;
    EXPECT_EQ(shell.sessionMessage, "Replaying take.json");
    EXPECT_STREQ(RunningTitle(), "Vertical Stack");
    // Part of the replay may already have run inside TypeInto, so this stops as soon as the last
    // frame shows, with 10 frames to spare.
    for (int i = 0; i < frames + 10 && shell.session->ShownFrame() < frames - 1; ++i)
        Frames(1);
    // -1 means that no replayed frame differed from the recording.
    EXPECT_EQ(shell.session->DifferingFrame(), -1);
    EXPECT_EQ(SceneHash(), last);
    ClickControl("Stop replay");
    EXPECT_NE(shell.session->Mode(), SessionMode::Replaying);
}

// A recording that cannot be replayed leaves the program running as it was,
// and the message box says why.
TEST_F(SessionToolsTest, ABadRecordingSaysWhyAndTheSceneRunsOn)
{
    RunScene("Pyramid");
    {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before it is read. The text breaks off inside the frames array, so it is not
        // complete JSON; missing.json is never created.
        std::ofstream("cut.json") << "{ \"format\" : \"Scenelab session\", \"frames\" : [";
    }
    for (const char* file : {"missing.json", "cut.json"}) {
        SCOPED_TRACE(file);
        // Counted before typing, so the frames that pass during and after the failed attempt must
        // raise it.
        const int frames = shell.session->FrameCount();
        TypeInto("Replay", file);
        EXPECT_TRUE(StartsWith(shell.sessionMessage, std::string("Replay failed: ") + file + ": "))
            << shell.sessionMessage;
        EXPECT_EQ(shell.session->Mode(), SessionMode::Live);
        EXPECT_STREQ(RunningTitle(), "Pyramid");
        EXPECT_GT(shell.session->FrameCount(), frames) << "the scene stopped";
    }
}

TEST_F(SessionToolsTest, TheFrameSliderGoesToAKeptFrame)
{
    RunScene("Vertical Stack");
    Frames(60);
    ShowSessionTools();
    int x, y;
    ASSERT_TRUE(PanelControlCenter("Frame", &x, &y));
    // The middle of the slider stands for roughly the middle of the 60 or so kept frames, near 30.
    // The limits of 15 and 50 leave room for the frames run while the tools are opened and for the
    // slider's exact scale.
    ClickAt(x, y);
    for (int i = 0; i < 100 && shell.session->Seeking(); ++i)
        Frames(1);
    EXPECT_EQ(shell.session->Mode(), SessionMode::LookingBack);
    EXPECT_EQ(shell.settings.pause, 1);
    const int shown = shell.session->ShownFrame();
    EXPECT_GT(shown, 15);
    EXPECT_LT(shown, 50);
    // The scene must really be back in that frame's state, not just be labelled with its number.
    EXPECT_EQ(SceneHash(), shell.session->Timeline().KeptHash(shown));
}

// Looking back, a line over the view's bottom left corner says which frame
// shows; live again, it goes.
TEST_F(SessionToolsTest, ANoticeSaysWhichFrameShows)
{
    RunScene("Pyramid");
    Frames(20);
    // A strip 400 by 40 pixels at the bottom left of the view, where the notice is drawn.
    const int x = 0, y = shell.th - 40, w = 400, h = 40;
    // The scene may light pixels in the strip too, so the checks are relative to this count: at
    // least 1000 more with the notice, and fewer than 200 more once it has gone.
    const int live = LitPixels(x, y, w, h);
    KeyboardSpecialWithModifiers(GLUT_KEY_PAGE_UP, 0, 0, 0);
    Frames(3);
    EXPECT_GT(LitPixels(x, y, w, h), live + 1000) << "no notice while looking back";
    Stroke('p');
    Frames(3);
    EXPECT_EQ(shell.session->Mode(), SessionMode::Live);
    EXPECT_LT(LitPixels(x, y, w, h), live + 200) << "the notice stays";
}
