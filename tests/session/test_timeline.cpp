// Sessions of real scenes: recorded, played again bit for bit from their
// recording (in this process and from its text), gone back through and
// forward again, branched, and across scene switches and restarts.
#include "tests/support/every_scene.h"
#include "tests/session/scripted_session.h"

#include "session/body_hash.h"
#include "session/recording_file.h"
#include "tests/support/scene_driver.h"

#include <gtest/gtest.h>

using session::PlayResult;
using session::Timeline;

namespace {

// Plays every kept frame from where the timeline stands; the first that
// does not hash as kept fails.
testing::AssertionResult PlaysToTheEndAsKept(Timeline& timeline)
{
    Settings view;
    for (int frame = timeline.Played(); frame < timeline.FrameCount(); ++frame) {
        PlayResult result = timeline.PlayNext(&view);
        if (result != PlayResult::Same)
            return testing::AssertionFailure() << "frame " << frame << " of " << timeline.FrameCount()
                                               << (result == PlayResult::End ? " was not played" : " differs");
    }
    if (timeline.PlayNext(&view) != PlayResult::End)
        return testing::AssertionFailure() << "a frame after the last";
    return testing::AssertionSuccess();
}

session::Recording ThroughText(const session::Recording& recording)
{
    session::Recording read;
    std::string problem;
    EXPECT_TRUE(session::ParseRecording(session::RecordingText(recording, session::Registry()), session::Registry(),
                                        &read, &problem))
        << problem;
    return read;
}

int Bodies(const Timeline& timeline) { return timeline.Scene()->m_world->GetBodyCount(); }

} // namespace

class EveryScene : public testing::TestWithParam<int>
{
};

// The scripted session of every scene, played again from its recording's
// text after the random stream has moved on: every frame hashes as kept,
// and going back to the middle and on to the end again does too.
TEST_P(EveryScene, ScriptedSessionReplaysBitForBit)
{
    Timeline live(session::Registry());
    const std::vector<uint64_t> hashes = RecordScript(live, GetParam());
    const session::Recording recording = live.History();
    ASSERT_EQ(recording.frames.size(), hashes.size());

    MoveRandomStream();
    Timeline player(session::Registry());
    player.Load(ThroughText(recording));
    EXPECT_TRUE(PlaysToTheEndAsKept(player));
    EXPECT_EQ(session::HashBodies(*player.Scene()->m_world).hash, hashes.back());

    EXPECT_EQ(player.Rewind(k_scriptFrames / 2), PlayResult::Same);
    EXPECT_TRUE(PlaysToTheEndAsKept(player));
}

INSTANTIATE_FOR_EVERY_SCENE(EveryScene);

// The recording keeps changes a scene sees: a script with the settings
// left alone plays differently from the recorded one.
TEST(Timeline, RecordedSettingsAreTheOnesPlayed)
{
    Timeline live(session::Registry());
    RecordScript(live, FindSceneIndex("Vertical Stack"), 100);
    session::Recording recording = live.History();
    for (session::Event& event : recording.events)
        if (event.kind == session::EventKind::Setting && event.value == 0)
            event.number = 60.0f; // hz never leaves 60
    Timeline player(session::Registry());
    player.Load(recording);
    Settings view;
    int frame = 0;
    while (player.PlayNext(&view) == PlayResult::Same)
        ++frame;
    EXPECT_EQ(frame, 80) << "the first frame at 30 Hz";
}

TEST(Timeline, TamperedHashIsFoundAtItsFrame)
{
    Timeline live(session::Registry());
    RecordScript(live, FindSceneIndex("Pyramid"), 60);
    session::Recording recording = live.History();
    recording.frames[37].hash ^= 1;
    Timeline player(session::Registry());
    player.Load(recording);
    Settings view;
    for (int frame = 0; frame < 37; ++frame)
        ASSERT_EQ(player.PlayNext(&view), PlayResult::Same) << frame;
    EXPECT_EQ(player.PlayNext(&view), PlayResult::Differs);
    EXPECT_EQ(player.Played(), 38);
}

// Back one frame at a time from the end, each shown frame is the one kept;
// then forward again to the end.
TEST(Timeline, StepBackThenForwardShowsTheSameFrames)
{
    Timeline timeline(session::Registry());
    const std::vector<uint64_t> hashes = RecordScript(timeline, FindSceneIndex("Web"), 130);
    Settings view;
    for (int shown = 128; shown >= 120; --shown) {
        ASSERT_EQ(timeline.Rewind(shown), PlayResult::Same);
        ASSERT_EQ(timeline.PlayNext(&view), PlayResult::Same) << shown;
        EXPECT_EQ(timeline.Played(), shown + 1);
        EXPECT_EQ(session::HashBodies(*timeline.Scene()->m_world).hash, hashes[size_t(shown)]);
    }
    EXPECT_EQ(timeline.Rewind(0), PlayResult::Same);
    EXPECT_TRUE(PlaysToTheEndAsKept(timeline));
    EXPECT_EQ(timeline.FrameCount(), 130) << "going back and forth keeps every frame";
}

// Input at a past frame drops what came after it and keeps the new frames.
TEST(Timeline, NewInputAfterGoingBackStartsANewBranch)
{
    Timeline timeline(session::Registry());
    const std::vector<uint64_t> first = RecordScript(timeline, FindSceneIndex("Vertical Stack"), 100);
    Settings view, settings;
    ASSERT_EQ(timeline.Rewind(50), PlayResult::Same);
    timeline.LaunchBomb();
    EXPECT_EQ(timeline.FrameCount(), 50) << "the frames after the one shown are gone";
    for (int i = 0; i < 30; ++i)
        timeline.StepLive(&settings);
    ASSERT_EQ(timeline.FrameCount(), 80);
    for (int frame = 0; frame < 50; ++frame)
        EXPECT_EQ(timeline.KeptHash(frame), first[size_t(frame)]) << frame;
    EXPECT_NE(timeline.KeptHash(60), first[60]) << "the bomb changed the branch";

    Timeline player(session::Registry());
    player.Load(ThroughText(timeline.History()));
    EXPECT_TRUE(PlaysToTheEndAsKept(player));
}

// A paused Tumbler still adds a box every frame; those frames are played
// again and gone back to like any other.
TEST(Timeline, PausedFramesOfTumblerReplay)
{
    Timeline timeline(session::Registry());
    Settings settings;
    settings.pause = 1;
    timeline.Start(FindSceneIndex("Tumbler"), settings);
    std::vector<int> bodies;
    for (int frame = 0; frame < 60; ++frame) {
        timeline.StepLive(&settings);
        bodies.push_back(Bodies(timeline));
    }
    EXPECT_EQ(bodies[59], bodies[0] + 59) << "a box a frame, paused";

    MoveRandomStream();
    Timeline player(session::Registry());
    player.Load(ThroughText(timeline.History()));
    EXPECT_TRUE(PlaysToTheEndAsKept(player));
    EXPECT_EQ(player.Rewind(30), PlayResult::Same);
    Settings view;
    EXPECT_EQ(player.PlayNext(&view), PlayResult::Same);
    EXPECT_EQ(Bodies(player), bodies[30]);
}

// Scene switches and restarts start scenes of their own: going back stays
// in the running scene, and a recording of every scene since the start
// plays them all.
TEST(Timeline, SwitchesAndRestartsReplayAndBoundGoingBack)
{
    Timeline timeline(session::Registry());
    timeline.KeepEarlierScenes(true);
    Settings settings;
    timeline.Start(FindSceneIndex("Hovercar suspension"), settings);
    for (int frame = 0; frame < 90; ++frame) {
        if (frame == 30)
            timeline.SwitchScene(FindSceneIndex("Collision Processing"));
        if (frame == 60) {
            timeline.Keyboard('d');
            timeline.Restart(); // in the middle of the frame's events
            timeline.LaunchBomb();
        }
        timeline.StepLive(&settings);
    }
    EXPECT_EQ(timeline.SceneFirstFrame(), 60);
    Settings view;
    ASSERT_EQ(timeline.Rewind(60), PlayResult::Same);
    ASSERT_EQ(timeline.PlayNext(&view), PlayResult::Same);
    EXPECT_EQ(timeline.KeptHash(60), session::HashBodies(*timeline.Scene()->m_world).hash);

    MoveRandomStream();
    Timeline player(session::Registry());
    player.Load(ThroughText(timeline.History()));
    EXPECT_EQ(player.Row(), FindSceneIndex("Hovercar suspension"));
    EXPECT_TRUE(PlaysToTheEndAsKept(player));
    EXPECT_EQ(player.Row(), FindSceneIndex("Collision Processing"));
    ASSERT_EQ(player.Rewind(40), PlayResult::Same) << "back into the second scene";
    EXPECT_EQ(player.SceneFirstFrame(), 30);
    EXPECT_TRUE(PlaysToTheEndAsKept(player));
}

// Without keeping earlier scenes, a scene's start begins the history: a
// restart's recording starts with the scene, made from the stream as it
// was at the restart.
TEST(Timeline, OnlyTheRunningSceneIsKeptUnlessAsked)
{
    Timeline timeline(session::Registry());
    Settings settings;
    timeline.Start(FindSceneIndex("Collision Processing"), settings);
    for (int frame = 0; frame < 50; ++frame) {
        if (frame == 20)
            timeline.Restart();
        timeline.StepLive(&settings);
    }
    EXPECT_EQ(timeline.FrameCount(), 30);
    const session::Recording recording = timeline.History();
    ASSERT_FALSE(recording.events.empty());
    EXPECT_EQ(recording.events.front().kind, session::EventKind::Scene);

    MoveRandomStream();
    Timeline player(session::Registry());
    player.Load(ThroughText(recording));
    EXPECT_TRUE(PlaysToTheEndAsKept(player));
}
