/*
 * Plays a fixed script of input on a timeline, one frame per call, so that the same frame number
 * brings the same input in each run. PlayScriptFrame hands the frame number to Keys, Drag and
 * Bombs, which send events to the timeline, and to ChangeSettings, which edits the caller's
 * Settings, and then steps once. RecordScript runs this from frame 0 and collects the hashes. The
 * settings and the drag's grab point carry over from earlier frames, so the frames must be played
 * in order.
 */
#include "tests/session/scripted_session.h"

#include <cstdlib>

namespace {

// Keys the scenes bind (none of the shell's): each is pressed at its frame
// and held for three frames.
const char k_keys[] = "qweasdmljkbcgfoh12345,";
const int k_firstKeyFrame = 4;
const int k_keyHold = 3;

const int k_dragStart = 40, k_dragEnd = 60;
const int k_aimStart = 64, k_aimEnd = 72;
const int k_spaceBomb = 76;
const int k_pauseStart = 120, k_singleStep = 128, k_pauseEnd = 136;
const int k_restart = 150;
const int k_panStart = 160, k_panEnd = 170;

// A point on the scene's first dynamic body (its origin), or the view's
// centre when it has none.
b2Vec2 DragPoint(Test* scene)
{
    for (b2Body* body = scene->m_world->GetBodyList(); body; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody)
            return body->GetWorldCenter();
    return b2Vec2(0.0f, 20.0f);
}

void Keys(session::Timeline& timeline, int frame)
{
    // The terminating zero is left out, which makes 22 keys. At frame 7, press is 3 and release is
    // 0: 'a' goes down and 'q' comes up, so three keys are held at a time.
    const int count = int(sizeof k_keys) - 1;
    int press = frame - k_firstKeyFrame;
    if (press >= 0 && press < count)
        timeline.Keyboard(static_cast<unsigned char>(k_keys[press]));
    int release = press - k_keyHold;
    if (release >= 0 && release < count)
        timeline.KeyboardUp(static_cast<unsigned char>(k_keys[release]));
}

// The left drag: pressed on a body, then two moves a frame, then released.
void Drag(session::Timeline& timeline, int frame)
{
    // Kept between calls, since the later moves are offsets from the point taken at the press, not
    // from where the body is by then.
    static b2Vec2 grabbed;
    if (frame == k_dragStart) {
        grabbed = DragPoint(timeline.Scene());
        timeline.MouseDown(grabbed);
    } else if (frame > k_dragStart && frame < k_dragEnd) {
        float t = float(frame - k_dragStart);
        timeline.MouseMove(grabbed + b2Vec2(0.15f * t, 0.1f * t));
        timeline.MouseMove(grabbed + b2Vec2(0.15f * t + 0.05f, 0.1f * t + 0.03f));
    } else if (frame == k_dragEnd) {
        timeline.MouseUp(grabbed + b2Vec2(3.0f, 2.0f));
    }
}

void Bombs(session::Timeline& timeline, int frame)
{
    const b2Vec2 spawn(-4.0f, 12.0f);
    if (frame == k_aimStart)
        timeline.ShiftMouseDown(spawn);
    else if (frame > k_aimStart && frame < k_aimEnd)
        timeline.MouseMove(spawn + b2Vec2(-0.2f * float(frame - k_aimStart), 0.3f));
    else if (frame == k_aimEnd)
        timeline.MouseUp(spawn + b2Vec2(-2.0f, 0.5f));
    if (frame == k_spaceBomb)
        timeline.LaunchBomb();
}

void ChangeSettings(Settings& settings, int frame)
{
    switch (frame) {
    case 80: settings.hz = 30.0f; settings.velocityIterations = 12; break;
    case 90: settings.enableWarmStarting = 0; settings.positionIterations = 1; break;
    case 100: settings.hz = 60.0f; settings.enableSubStepping = 1; settings.enableContinuous = 0; break;
    // Starts again from the defaults, which also drops the changes made at frames 80 to 100.
    case 110: settings = Settings(); settings.enableSleep = 0; break;
    case k_pauseStart: settings.pause = 1; break;
    case k_singleStep: settings.singleStep = 1; break;
    case k_pauseEnd: settings.pause = 0; settings.enableSleep = 1; break;
    default: break;
    }
}

} // namespace

void PlayScriptFrame(session::Timeline& timeline, Settings& settings, int frame)
{
    Keys(timeline, frame);
    Drag(timeline, frame);
    Bombs(timeline, frame);
    ChangeSettings(settings, frame);
    // Ahead of the step, so frame 150 is the first of the restarted scene.
    if (frame == k_restart)
        timeline.Restart();
    if (frame >= k_panStart && frame < k_panEnd)
        timeline.MouseMove(DragPoint(timeline.Scene()) + b2Vec2(0.0f, 0.5f));
    timeline.StepLive(&settings);
}

std::vector<uint64_t> RecordScript(session::Timeline& timeline, int row, int frames)
{
    Settings settings;
    timeline.KeepEarlierScenes(true); // the restart's scene and the one before
    timeline.Start(row, settings);
    std::vector<uint64_t> hashes;
    for (int frame = 0; frame < frames; ++frame) {
        PlayScriptFrame(timeline, settings, frame);
        hashes.push_back(timeline.KeptHash(frame));
    }
    return hashes;
}

void MoveRandomStream()
{
    srand(424242);
    for (int i = 0; i < 17; ++i)
        rand();
}
