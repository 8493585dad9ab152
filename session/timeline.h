// The running scene with the history of its frames: live input applied and
// kept, recorded frames played again, and going back to any kept frame.
//
// Every call on the scene passes through here, live or played, so a played
// frame makes the very calls the live one made: the scene starts (with the
// random stream captured just before the scene is made, and put back when
// the frame is played again), the key and mouse calls, bombs, the settings
// the step reads, and the scene's own Step.
//
// Going back makes the scene again at the start of the scene the frame
// belongs to and plays the kept frames up to it with nothing drawn. Input
// at a past frame starts a new branch: the frames after it are dropped and
// what comes next is kept in their place.
#pragma once

#include "session/recording.h"
#include "session/scene_rows.h"

#include <vector>

namespace session {

enum class PlayResult
{
    End,     // no kept frame to play
    Same,    // played; the bodies hash as when the frame was kept
    Differs, // played; the bodies differ from the kept frame's
};

class Timeline
{
public:
    explicit Timeline(const SceneRows& rows);
    ~Timeline();
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    const SceneRows& Rows() const { return m_rows; }
    Test* Scene() const { return m_scene; }
    int Row() const { return m_row; }

    // ---- live ---------------------------------------------------------
    // A new history that begins with the scene of `row`, made now, and the
    // settings the step reads taken from `settings`.
    void Start(int row, const Settings& settings);
    // Inputs: each reaches the scene at once and is kept for the coming frame.
    void SwitchScene(int row);
    void Restart();
    void Keyboard(unsigned char key);
    void KeyboardUp(unsigned char key);
    void MouseDown(const b2Vec2& p);
    void ShiftMouseDown(const b2Vec2& p);
    void MouseUp(const b2Vec2& p);
    void MouseMove(const b2Vec2& p);
    void LaunchBomb();
    // One frame with the shell's settings: the recorded ones that changed
    // since the last frame are kept, the scene steps, its hash is kept.
    void StepLive(Settings* settings);

    // The recorded settings as the last frame played or stepped left them.
    const Settings& RecordedSettings() const { return m_settings; }

    // Whether the frames of earlier scenes stay when a scene starts live
    // (while recording); otherwise only the running scene's frames are kept.
    void KeepEarlierScenes(bool keep) { m_keepEarlierScenes = keep; }

    // ---- history ------------------------------------------------------
    int FrameCount() const { return int(m_frames.size()); }
    // The body hash kept for a frame.
    uint64_t KeptHash(int frame) const { return m_frames[size_t(frame)].hash; }
    // Frames the scene has been through: it shows frame Played() - 1.
    int Played() const { return m_played; }
    // The first frame of the running scene.
    int SceneFirstFrame() const;
    // Plays kept frame Played() with its recorded events and settings, and
    // the drawing options and camera of `view` (whose camera follows a
    // scene that moves it).
    PlayResult PlayNext(Settings* view);
    // PlayNext with nothing of the world drawn.
    PlayResult PlaySilently();
    // When `played` lies behind, makes the scene again at the start of the
    // scene that frame belongs to, with the random stream and settings it
    // had then; the frames up to `played` are left for PlaySilently.
    void GoBackFor(int played);
    // GoBackFor, then PlaySilently up to `played`; Differs (and stops) at a
    // frame that does not hash as it was kept.
    PlayResult Rewind(int played);

    // ---- recordings ---------------------------------------------------
    // Replaces the history with a recording: the scene of its first frame
    // is made (not yet stepped) and PlayNext plays its frames.
    void Load(const Recording& recording);
    // The kept frames as a recording, from the start of the earliest scene kept.
    Recording History() const;

private:
    struct Segment
    {
        int frame;      // the frame whose events hold the start
        uint32_t event; // the Scene or Restart event
        int row;
        RandomState random; // just before the scene was made
        Settings settings;  // the recorded ones, as the start found them
    };

    void Input(const Event& event);
    void Apply(const Event& event, uint32_t index);
    void StartSceneAt(uint32_t index, int row);
    void MakeSceneAt(int segment);
    void Branch();
    void DropEarlierScenes();
    void StepScene(Settings* settings);
    uint64_t Hash() const;
    int SegmentOf(int played) const;
    uint32_t FrameStart(int frame) const { return frame == 0 ? 0 : m_frames[size_t(frame) - 1].end; }

    const SceneRows& m_rows;
    Test* m_scene = nullptr;
    int m_row = 0;
    Settings m_settings; // the recorded settings as the last frame left them

    std::vector<Event> m_events;
    std::vector<Frame> m_frames;
    std::vector<Segment> m_segments; // in event order
    int m_segment = 0;               // the running scene's
    int m_played = 0;
    uint32_t m_nextEvent = 0; // the first event not yet applied
    bool m_keepEarlierScenes = false;
};

// The settings' drawing options all off: no shapes, joints, boxes, centres
// of mass, statistics, profile or contact points.
void TurnDrawingOff(Settings* settings);

} // namespace session
