/*
 * Runs one scene at a time and logs its events, each frame keeping the index just past its last
 * event and a hash of the bodies. Live input is logged and applied at once; playback sends the
 * logged events through the same Apply, steps, and compares hashes. Segments hold the random
 * stream and settings found at scene starts, so going back rebuilds a scene there and plays
 * forward. Start or Load must come before any input or step, since these call straight into
 * m_scene.
 */
#include "session/timeline.h"

#include "session/body_hash.h"
#include "session/build_identity.h"

namespace session {

void TurnDrawingOff(Settings* settings)
{
    settings->drawShapes = 0;
    settings->drawJoints = 0;
    settings->drawAABBs = 0;
    settings->drawCOMs = 0;
    settings->drawContactPoints = 0;
    settings->drawContactNormals = 0;
    settings->drawContactImpulses = 0;
    settings->drawFrictionImpulses = 0;
    settings->drawStats = 0;
    settings->drawProfile = 0;
}

Timeline::Timeline(const SceneRows& rows) : m_rows(rows) {}

Timeline::~Timeline() { delete m_scene; }

void Timeline::Start(int row, const Settings& settings)
{
    m_events.clear();
    m_frames.clear();
    m_segments.clear();
    m_played = 0;
    m_nextEvent = 0;
    // Set before the Scene event goes in, because StartSceneAt copies m_settings into the first
    // segment.
    CopyRecordedSettings(settings, &m_settings);
    Input(MakeEvent(EventKind::Scene, row));
}

void Timeline::SwitchScene(int row) { Input(MakeEvent(EventKind::Scene, row)); }
void Timeline::Restart() { Input(MakeEvent(EventKind::Restart)); }
void Timeline::Keyboard(unsigned char key) { Input(MakeEvent(EventKind::Key, key)); }
void Timeline::KeyboardUp(unsigned char key) { Input(MakeEvent(EventKind::KeyUp, key)); }
void Timeline::MouseDown(const b2Vec2& p) { Input(MakeEvent(EventKind::MouseDown, 0, p)); }
void Timeline::ShiftMouseDown(const b2Vec2& p) { Input(MakeEvent(EventKind::ShiftMouseDown, 0, p)); }
void Timeline::MouseUp(const b2Vec2& p) { Input(MakeEvent(EventKind::MouseUp, 0, p)); }
void Timeline::MouseMove(const b2Vec2& p) { Input(MakeEvent(EventKind::MouseMove, 0, p)); }
void Timeline::LaunchBomb() { Input(MakeEvent(EventKind::Bomb)); }

void Timeline::Input(const Event& event)
{
    Branch();
    m_events.push_back(event);
    m_nextEvent = uint32_t(m_events.size());
    Apply(event, m_nextEvent - 1);
    // Comes after Apply, which has just moved m_segment to the new scene.
    if (StartsScene(event) && !m_keepEarlierScenes)
        DropEarlierScenes();
}

void Timeline::StepLive(Settings* settings)
{
    Branch();
    // Compared with what the last step left in m_settings, so a value the scene changes in its own
    // step adds no event; playback makes that change again. The events are only logged here, as
    // the step reads *settings directly.
    for (int field = 0; field < k_settingCount; ++field) {
        float value = SettingValue(*settings, field);
        if (value != SettingValue(m_settings, field))
            m_events.push_back(MakeEvent(EventKind::Setting, field, b2Vec2(0.0f, 0.0f), value));
    }
    StepScene(settings);
    CopyRecordedSettings(*settings, &m_settings);
    m_frames.push_back(Frame{uint32_t(m_events.size()), Hash()});
    m_nextEvent = uint32_t(m_events.size());
    ++m_played;
}

void Timeline::Apply(const Event& event, uint32_t index)
{
    switch (event.kind) {
    case EventKind::Scene: StartSceneAt(index, event.value); break;
    case EventKind::Restart: StartSceneAt(index, m_row); break;
    case EventKind::Key: m_scene->Keyboard(static_cast<unsigned char>(event.value)); break;
    case EventKind::KeyUp: m_scene->KeyboardUp(static_cast<unsigned char>(event.value)); break;
    case EventKind::MouseDown: m_scene->MouseDown(event.point); break;
    case EventKind::ShiftMouseDown: m_scene->ShiftMouseDown(event.point); break;
    case EventKind::MouseUp: m_scene->MouseUp(event.point); break;
    case EventKind::MouseMove: m_scene->MouseMove(event.point); break;
    case EventKind::Bomb: m_scene->LaunchBomb(); break;
    case EventKind::Setting: SetSetting(&m_settings, event.value, event.number); break;
    }
}

// The old scene goes first, then the random stream is captured for a start
// seen for the first time, and the new scene is made. Played again in
// order, a start finds the stream as it was then.
void Timeline::StartSceneAt(uint32_t index, int row)
{
    delete m_scene;
    m_scene = nullptr;
    // Searched from the end for this very event. After Load only the first segment exists, so
    // later starts add theirs as playback first reaches them.
    int segment = int(m_segments.size()) - 1;
    while (segment >= 0 && m_segments[size_t(segment)].event > index)
        --segment;
    if (segment < 0 || m_segments[size_t(segment)].event != index) {
        m_segments.push_back(Segment{m_played, index, row, CaptureRandomState(), m_settings});
        segment = int(m_segments.size()) - 1;
    }
    m_segment = segment;
    m_row = row;
    m_scene = m_rows.Create(row);
}

// Live input at a past frame: what was kept after it goes.
void Timeline::Branch()
{
    // Both tests are needed: with the last frame played again, inputs logged after it may still be
    // unapplied, and those must go too.
    if (m_played == FrameCount() && m_nextEvent == m_events.size())
        return;
    // Back at frame 4 of 10 with m_nextEvent at 6, frames 0 to 3 and events 0 to 5 stay.
    m_frames.resize(size_t(m_played));
    m_events.resize(m_nextEvent);
    while (!m_segments.empty() && m_segments.back().event >= m_nextEvent)
        m_segments.pop_back();
}

// Only the running scene's frames stay: the history starts with its start,
// which becomes a Scene event even when it was a restart.
void Timeline::DropEarlierScenes()
{
    // A copy, since assign below replaces the vector it comes from. For a start at event 7 in
    // frame 3, m_nextEvent goes from 8 to 1 and m_played from 3 to 0.
    const Segment start = m_segments[size_t(m_segment)];
    if (start.event == 0 && start.frame == 0)
        return;
    m_events.erase(m_events.begin(), m_events.begin() + start.event);
    m_events.front() = MakeEvent(EventKind::Scene, start.row);
    m_frames.erase(m_frames.begin(), m_frames.begin() + start.frame);
    for (Frame& frame : m_frames)
        frame.end -= start.event;
    m_segments.assign(1, start);
    m_segments.front().event = 0;
    m_segments.front().frame = 0;
    m_segment = 0;
    m_played -= start.frame;
    m_nextEvent -= start.event;
}

void Timeline::StepScene(Settings* settings) { StepSceneFrame(m_scene, settings); }

uint64_t Timeline::Hash() const { return HashBodies(*m_scene->m_world).hash; }

int Timeline::SceneFirstFrame() const { return m_segments.empty() ? 0 : m_segments[size_t(m_segment)].frame; }

PlayResult Timeline::PlayNext(Settings* view)
{
    if (m_played >= FrameCount())
        return PlayResult::End;
    const Frame& frame = m_frames[size_t(m_played)];
    for (uint32_t index = m_nextEvent; index < frame.end; ++index)
        Apply(m_events[index], index);
    m_nextEvent = frame.end;

    // The step gets the drawing options of view but the history's settings, which this frame's
    // Setting events have just updated. What the step alters in them carries over to the next
    // frame; only the camera centre goes back to view.
    Settings stepped = *view;
    CopyRecordedSettings(m_settings, &stepped);
    StepScene(&stepped);
    CopyRecordedSettings(stepped, &m_settings);
    view->viewCenter = stepped.viewCenter;
    ++m_played;
    return Hash() == frame.hash ? PlayResult::Same : PlayResult::Differs;
}

PlayResult Timeline::PlaySilently()
{
    Settings silent;
    TurnDrawingOff(&silent);
    return PlayNext(&silent);
}

// The segment that frame `played` (the next to play) belongs to: the last
// one starting in it or before.
int Timeline::SegmentOf(int played) const
{
    // Segments starting in frames 0, 5 and 5 give the third for played 5 and the first for played
    // 4.
    int segment = int(m_segments.size()) - 1;
    while (segment > 0 && m_segments[size_t(segment)].frame > played)
        --segment;
    return segment;
}

// The scene of a segment made again at its start, as the start first made it.
void Timeline::MakeSceneAt(int segment)
{
    const Segment& start = m_segments[size_t(segment)];
    delete m_scene;
    m_scene = nullptr;
    m_settings = start.settings;
    RestoreRandomState(start.random);
    m_segment = segment;
    m_row = start.row;
    m_scene = m_rows.Create(start.row);
    m_played = start.frame;
    // Create has already carried out the start event, so playback goes on with the one after it.
    m_nextEvent = start.event + 1;
}

void Timeline::GoBackFor(int played)
{
    // When played equals m_played nothing is remade, and inputs applied since that frame stay in
    // effect.
    if (played < m_played && !m_segments.empty())
        MakeSceneAt(SegmentOf(played));
}

PlayResult Timeline::Rewind(int played)
{
    GoBackFor(played);
    while (m_played < played) {
        PlayResult result = PlaySilently();
        if (result != PlayResult::Same)
            return result;
    }
    return PlayResult::Same;
}

void Timeline::Load(const Recording& recording)
{
    m_events = recording.events;
    m_frames = recording.frames;
    m_settings = recording.settings;
    // The recording needs at least one event, and the first must be a Scene event: its value
    // becomes the row.
    m_segments.assign(1, Segment{0, 0, recording.events.front().value, recording.random, recording.settings});
    MakeSceneAt(0);
}

Recording Timeline::History() const
{
    Recording recording;
    recording.build = BuildIdentity();
    const Segment& first = m_segments.front();
    recording.random = first.random;
    recording.settings = first.settings;
    // Inputs that no frame holds yet are left out: with 12 events and a last end of 10, the first
    // 10 are saved.
    recording.events.assign(m_events.begin(), m_events.begin() + (m_frames.empty() ? 0 : m_frames.back().end));
    recording.frames = m_frames;
    return recording;
}

} // namespace session
