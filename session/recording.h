// What a session keeps of a run: everything that changes what the
// simulation does, frame by frame, and the body hash after every frame.
//
// A frame is one call of the scene's Step. Before it come the events the
// shell passed on since the previous frame, in their order: scene starts
// (a switch or a restart), key presses and releases that reach the scene,
// left-button presses, moves and releases in world coordinates, bombs, and
// the simulation settings that changed (applied just before the step, where
// the scene reads them).
#pragma once

#include "framework/settings.h"
#include "session/random_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace session {

enum class EventKind : uint8_t
{
    Scene,          // the scene of a row starts (value: the row)
    Restart,        // the running scene starts again
    Key,            // Keyboard(value)
    KeyUp,          // KeyboardUp(value)
    MouseDown,      // MouseDown(point)
    ShiftMouseDown, // ShiftMouseDown(point)
    MouseUp,        // MouseUp(point)
    MouseMove,      // MouseMove(point)
    Bomb,           // LaunchBomb()
    Setting,        // setting number `value` takes `number`
};

struct Event
{
    EventKind kind;
    int32_t value;
    b2Vec2 point;
    float number;
};

inline Event MakeEvent(EventKind kind, int32_t value = 0, b2Vec2 point = b2Vec2(0.0f, 0.0f), float number = 0.0f)
{
    return Event{kind, value, point, number};
}

inline bool StartsScene(const Event& event)
{
    return event.kind == EventKind::Scene || event.kind == EventKind::Restart;
}

// The settings a recording keeps: those the world's step reads. Drawing
// options and the camera only change what is drawn.
struct SettingField
{
    const char* name;
    float Settings::*real;     // the one float field (hz) ...
    int32 Settings::*integer;  // ... or one of the integer ones
    float low, high;           // the values the panel allows
};

const int k_settingCount = 9;
extern const SettingField k_settingFields[k_settingCount];

float SettingValue(const Settings& settings, int field);
void SetSetting(Settings* settings, int field, float value);
// Whether a value is one the field takes (in range; whole for integers).
bool SettingAccepts(int field, float value);
// Copies the recorded fields of `from` into `to`.
void CopyRecordedSettings(const Settings& from, Settings* to);

struct Frame
{
    uint32_t end;  // the frame's events are those from the previous frame's end to this
    uint64_t hash; // the bodies after the frame's step (HashBodies)
};

// A whole recording: its first event starts the first scene. The random
// stream and the settings are those just before that scene was made.
struct Recording
{
    std::string build;
    RandomState random;
    Settings settings;
    std::vector<Event> events;
    std::vector<Frame> frames;
};

} // namespace session
