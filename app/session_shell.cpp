/*
 * Turns the user's actions into calls on the timeline and decides at each redraw whether the view
 * gets a live step, a played frame or the kept drawing again. Keys and clicks go through ToScene,
 * which drops them while replaying or seeking and otherwise returns to live play. StepBack,
 * StepForward and GoTo leave a seek target or a pending step, which Frame carries out at later
 * redraws. A seek is under way while m_seekTarget is not negative, and Frame serves it before
 * looking at the mode.
 */
#include "app/session_shell.h"

#include <chrono>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

float MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<float, std::milli>(Clock::now() - start).count();
}

} // namespace

SessionShell::SessionShell(const session::SceneRows& rows) : m_timeline(rows) {}

void SessionShell::Start(int row, const Settings& settings)
{
    m_mode = SessionMode::Live;
    m_timeline.Start(row, settings);
}

void SessionShell::GoLive()
{
    if (m_mode == SessionMode::LookingBack)
        m_mode = SessionMode::Live;
}

// Input to the scene reaches it unless it is ignored now; at a frame looked
// back at, it goes on from there.
template <class... Parameters, class... Arguments>
void SessionShell::ToScene(void (session::Timeline::*input)(Parameters...), Arguments&&... arguments)
{
    if (!TakesSceneInput())
        return;
    GoLive();
    (m_timeline.*input)(std::forward<Arguments>(arguments)...);
}

void SessionShell::Keyboard(unsigned char key) { ToScene(&session::Timeline::Keyboard, key); }
void SessionShell::KeyboardUp(unsigned char key) { ToScene(&session::Timeline::KeyboardUp, key); }
void SessionShell::MouseDown(const b2Vec2& p) { ToScene(&session::Timeline::MouseDown, p); }
void SessionShell::ShiftMouseDown(const b2Vec2& p) { ToScene(&session::Timeline::ShiftMouseDown, p); }
void SessionShell::MouseUp(const b2Vec2& p) { ToScene(&session::Timeline::MouseUp, p); }
void SessionShell::LaunchBomb() { ToScene(&session::Timeline::LaunchBomb); }
void SessionShell::Restart() { ToScene(&session::Timeline::Restart); }

void SessionShell::MouseMove(const b2Vec2& p)
{
    if (m_mode == SessionMode::Live && !Seeking())
        m_timeline.MouseMove(p);
}

// A recording names its scenes: one switching to a row it cannot name (a
// world document) is written and stopped first.
void SessionShell::SwitchScene(int row)
{
    if (!TakesSceneInput())
        return;
    GoLive();
    // The recording is closed before the timeline switches, so its history ends with a scene it
    // can name.
    if (Recording() && !m_timeline.Rows().Recordable(row)) {
        StopRecording(&m_message);
        m_message += " (documents are not recorded)";
    }
    m_timeline.SwitchScene(row);
}

void SessionShell::StepBack(Settings* settings)
{
    // During a seek, steps count from its target, not from the frame reached so far: two steps
    // back from a target of 50 lead to 48.
    int shown = Seeking() ? m_seekTarget : ShownFrame();
    GoTo(shown - 1, settings);
}

void SessionShell::StepForward(Settings* settings)
{
    int shown = Seeking() ? m_seekTarget : ShownFrame();
    // With 10 frames kept and frame 9 shown, 9 + 1 < 10 fails, so going forward needs a new live
    // step.
    if (shown + 1 < FrameCount()) {
        GoTo(shown + 1, settings);
        return;
    }
    settings->pause = 1;
    // A replay has nothing to play after its last frame, and a seek that gets here is already
    // heading for the last kept frame.
    if (m_mode == SessionMode::Replaying || Seeking())
        return;
    m_mode = SessionMode::LookingBack;
    m_stepOnce = true;
}

void SessionShell::GoTo(int frame, Settings* settings)
{
    settings->pause = 1;
    // With no frames the clamp below would have -1 as its upper bound.
    if (FrameCount() == 0)
        return;
    BeginSeek(b2Clamp(frame, SceneFirstFrame(), FrameCount() - 1));
}

// The scene is made again at once when the frame lies behind; the frames up
// to it are played by the coming redraws.
void SessionShell::BeginSeek(int frame)
{
    if (m_mode == SessionMode::Live)
        m_mode = SessionMode::LookingBack;
    // A seek replaces a live step still waiting to be made.
    m_stepOnce = false;
    m_timeline.GoBackFor(frame);
    m_seekTarget = frame;
    // Read after GoBackFor, which may have started the scene again, so that progress counts only
    // the frames this seek has to play.
    m_seekStart = m_timeline.Played();
}

void SessionShell::Frame(Settings* settings, float budgetMilliseconds)
{
    if (Seeking()) {
        ContinueSeek(settings, budgetMilliseconds);
        return;
    }
    const bool goOn = !settings->pause || settings->singleStep;
    switch (m_mode) {
    case SessionMode::Live:
        LiveShown(settings);
        return;
    case SessionMode::LookingBack:
        // The step is made with singleStep set, so it moves a paused scene, and the mode stays
        // LookingBack: the next paused redraw shows the kept drawing.
        if (m_stepOnce) {
            m_stepOnce = false;
            settings->singleStep = 1;
            LiveShown(settings);
        } else if (goOn) {
            m_mode = SessionMode::Live;
            LiveShown(settings);
        } else {
            m_capture.Draw();
        }
        return;
    case SessionMode::Replaying:
        if (goOn && m_timeline.Played() < FrameCount()) {
            // The request is used up here, because CopyPlayedSettings puts back the viewer's value
            // after the frame.
            settings->singleStep = 0;
            PlayShown(settings);
        } else {
            // A single step asked for at the end of the replay is dropped.
            settings->singleStep = 0;
            m_capture.Draw();
        }
        return;
    }
}

// Plays the frames before the one gone to with nothing drawn, as long as
// the budget lasts, and then that frame, drawn and kept.
void SessionShell::ContinueSeek(Settings* settings, float budgetMilliseconds)
{
    Clock::time_point start = Clock::now();
    DrawTarget* target = CurrentDrawTarget();
    SetDrawTarget(nullptr);
    // Played() is also the number of the next frame: for target 50 the loop ends once frames 0 to
    // 49 are played. The budget is checked between frames, so one slow frame can overrun it, and a
    // budget of 0 plays none.
    while (m_timeline.Played() < m_seekTarget && MillisecondsSince(start) < budgetMilliseconds) {
        // Only the first difference is kept; after the call ShownFrame() is the frame just played.
        if (m_timeline.PlaySilently() == session::PlayResult::Differs && m_differingFrame < 0)
            m_differingFrame = ShownFrame();
    }
    // The target must be back before either way out, since both draw.
    SetDrawTarget(target);
    if (m_timeline.Played() < m_seekTarget) {
        m_capture.Draw();
        return;
    }
    // The seek ends before its last frame is played, so PlayShown runs with Seeking() already
    // false.
    m_seekTarget = -1;
    PlayShown(settings);
}

void SessionShell::PlayShown(Settings* settings)
{
    m_capture.Begin();
    session::PlayResult result = m_timeline.PlayNext(settings);
    m_capture.End();
    if (result == session::PlayResult::Differs && m_differingFrame < 0)
        m_differingFrame = ShownFrame();
    CopyPlayedSettings(settings);
}

void SessionShell::LiveShown(Settings* settings)
{
    m_capture.Begin();
    m_timeline.StepLive(settings);
    m_capture.End();
}

// The shell's settings follow the frame shown, so that going on from it
// goes on as it went; the viewer's pause and single step stay its own.
void SessionShell::CopyPlayedSettings(Settings* settings) const
{
    // Saved first because the copy may overwrite both.
    const int pause = settings->pause, singleStep = settings->singleStep;
    session::CopyRecordedSettings(m_timeline.RecordedSettings(), settings);
    settings->pause = pause;
    settings->singleStep = singleStep;
}

std::string SessionShell::ProgressLine() const
{
    if (!Seeking())
        return std::string();
    const int done = m_timeline.Played() - m_seekStart, all = m_seekTarget - m_seekStart;
    return "Going to frame " + std::to_string(m_seekTarget) + ": " + std::to_string(done) + " of " +
           std::to_string(all) + " frames played again";
}

std::string SessionShell::TakeMessage()
{
    std::string message;
    message.swap(m_message);
    return message;
}

bool SessionShell::Writes(int row) { return m_timeline.Rows().Recordable(row); }

bool SessionShell::StartRecording(const std::string& path, std::string* problem, bool* exists)
{
    if (exists)
        *exists = false;
    // Checked before the claim, so a refusal creates no file.
    if (!Writes(Row())) {
        *problem = "A world document is not recorded: switch to a scene of the list first";
        return false;
    }
    if (!m_file.Claim(path, problem, exists))
        return false;
    m_timeline.KeepEarlierScenes(true);
    return true;
}

bool SessionShell::StopRecording(std::string* message)
{
    if (!Recording())
        return false;
    // The history is copied while earlier scenes are still kept; the next line may let them go,
    // unless a replay still needs them.
    const session::Recording recording = m_timeline.History();
    m_timeline.KeepEarlierScenes(m_mode == SessionMode::Replaying);
    std::string problem;
    if (recording.frames.empty()) {
        m_file.Abandon();
        *message = "Nothing was recorded";
        return false;
    }
    const std::string path = m_file.Path();
    if (!m_file.Fill(session::RecordingText(recording, m_timeline.Rows()), &problem)) {
        *message = problem;
        return false;
    }
    *message = "Recorded " + std::to_string(recording.frames.size()) + " frames in " + path;
    return true;
}

bool SessionShell::StartReplay(const char* path, std::string* problem)
{
    session::Recording recording;
    // Reading comes first, so a recording that cannot be read leaves the session, its mode and any
    // recording being made as they were.
    if (!session::ReadRecording(path, m_timeline.Rows(), &recording, problem))
        return false;
    // The frames recorded so far are written before Load gives the timeline other ones.
    if (Recording())
        StopRecording(&m_message);
    m_timeline.KeepEarlierScenes(true);
    m_timeline.Load(recording);
    m_mode = SessionMode::Replaying;
    m_seekTarget = -1;
    m_stepOnce = false;
    m_differingFrame = -1;
    m_replayPath = path;
    // Nothing is drawn between these calls, so a replay that starts paused does not show the
    // previous scene's drawing.
    m_capture.Begin();
    m_capture.End();
    return true;
}

void SessionShell::StopReplay()
{
    if (m_mode != SessionMode::Replaying)
        return;
    // Looking back holds the frame shown until the user goes on from it.
    m_mode = SessionMode::LookingBack;
    m_seekTarget = -1;
    m_replayPath.clear();
    // Earlier scenes are still needed if a recording was started during the replay.
    m_timeline.KeepEarlierScenes(Recording());
}
