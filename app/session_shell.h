// The shell's side of sessions: the timeline that owns the running scene,
// what the user does with it (plays it live, looks back over its frames, or
// watches a recording being replayed), the recording being made, and going
// back over many frames spread across several redraws with a progress line.
// Every frame's drawing is kept (FrameCapture), so that the view can show
// it again while the scene stands still.
//
// Every call on the scene passes through here. While a recording is
// replayed, or while going back is under way, input to the scene is
// ignored. Looking back (after Page Up, Page Down or the frame slider) the
// view shows the frame gone to at every redraw without stepping the scene;
// input to the scene, or going on (unpausing, a single step), plays live
// again from that frame: a new branch.
#pragma once

#include "app/frame_capture.h"
#include "session/recording_file.h"
#include "session/timeline.h"

#include <string>

enum class SessionMode
{
    Live,      // each frame steps the scene with the shell's input
    LookingBack, // a kept frame is shown; nothing steps until the user goes on
    Replaying, // a recording's frames are played; input to the scene is ignored
};

class SessionShell
{
public:
    explicit SessionShell(const session::SceneRows& rows);

    session::Timeline& Timeline() { return m_timeline; }
    Test* Scene() const { return m_timeline.Scene(); }
    int Row() const { return m_timeline.Row(); }
    SessionMode Mode() const { return m_mode; }

    // The first scene, live.
    void Start(int row, const Settings& settings);

    // ---- input --------------------------------------------------------
    // False while replaying or going back: input to the scene is ignored.
    bool TakesSceneInput() const { return m_mode != SessionMode::Replaying && !Seeking(); }
    void Keyboard(unsigned char key);
    void KeyboardUp(unsigned char key);
    void MouseDown(const b2Vec2& p);
    void ShiftMouseDown(const b2Vec2& p);
    void MouseUp(const b2Vec2& p);
    // Motion reaches the scene only while it plays live: looking back, a
    // right-drag pans the view without touching the scene.
    void MouseMove(const b2Vec2& p);
    void LaunchBomb();
    void SwitchScene(int row);
    void Restart();

    // ---- time ---------------------------------------------------------
    // Page Up, Page Down and the slider: each pauses, and shows a frame of
    // the running scene. Forward from the last kept frame is a single step.
    void StepBack(Settings* settings);
    void StepForward(Settings* settings);
    void GoTo(int frame, Settings* settings);
    // The frame shown (the scene has been through it), and the range.
    int ShownFrame() const { return m_timeline.Played() - 1; }
    int FrameCount() const { return m_timeline.FrameCount(); }
    int SceneFirstFrame() const { return m_timeline.SceneFirstFrame(); }
    bool Seeking() const { return m_seekTarget >= 0; }
    int SeekTarget() const { return m_seekTarget; }

    // One redraw: a live step, a replayed or kept frame played and drawn,
    // the kept frame drawn again, or as much of going back as fits in
    // `budgetMilliseconds` (then the frame shown before, and the progress).
    void Frame(Settings* settings, float budgetMilliseconds);
    // A line saying how going back stands, while it takes more than a frame.
    std::string ProgressLine() const;

    // ---- recordings ---------------------------------------------------
    // Starts keeping every frame from the running scene's start, for a file
    // made now (never over an existing one).
    bool StartRecording(const std::string& path, std::string* problem, bool* exists = nullptr);
    bool Recording() const { return m_file.Claimed(); }
    const std::string& RecordingPath() const { return m_file.Path(); }
    // Writes the recording; *message says where it went, or why it did not.
    bool StopRecording(std::string* message);
    // Reads a recording and plays it from its first frame.
    bool StartReplay(const char* path, std::string* problem);
    // The replayed frames become the running scene's history: the user goes
    // on from the frame shown.
    void StopReplay();
    const std::string& ReplayPath() const { return m_replayPath; }
    // The first frame that did not play as it was kept (-1: none yet).
    int DifferingFrame() const { return m_differingFrame; }
    // What the session said on its own since last asked, if anything: a
    // recording written and stopped because the scene switched to a world
    // document, or because a replay began.
    std::string TakeMessage();

private:
    void GoLive();
    template <class... Parameters, class... Arguments>
    void ToScene(void (session::Timeline::*input)(Parameters...), Arguments&&... arguments);
    bool Writes(int row);
    void BeginSeek(int frame);
    void ContinueSeek(Settings* settings, float budgetMilliseconds);
    void PlayShown(Settings* settings);
    void LiveShown(Settings* settings);
    void CopyPlayedSettings(Settings* settings) const;

    session::Timeline m_timeline;
    SessionMode m_mode = SessionMode::Live;
    FrameCapture m_capture;
    int m_seekTarget = -1;
    int m_seekStart = 0;
    int m_differingFrame = -1;
    bool m_stepOnce = false; // forward from the last kept frame: one live step
    session::RecordingFile m_file;
    std::string m_replayPath;
    std::string m_message;
};
