// The session of the shell's record: made at start-up, it owns the running
// scene (shell.test, shell.testIndex and shell.entry follow it), and what
// the command line and the panel ask of it.
#pragma once

#include "app/session_shell.h"

#include <string>

// Makes the session over these rows, with the first scene of row
// shell.testIndex.
void StartSession(const session::SceneRows& rows);
// Points the scene slot at the session's scene and row.
void SyncSceneSlot();

// The command line's --replay FILE and --record FILE: false, with the line
// that says why, when the recording cannot be read or the file exists.
bool ReplayFromCommandLine(const std::string& path, std::string* problem);
bool RecordFromCommandLine(const std::string& path, std::string* problem);
// At exit: writes the recording being made; false, with the line that says
// why, when it could not be written.
bool FinishRecording(std::string* problem);

// The panel's requests: Record / Stop, a recording to replay, Stop replay,
// the frame slider. What they did goes to shell.sessionMessage.
void ToggleRecording();
void ReplayFromPanel(const std::string& path);
void StopReplay();
void GoToFrame(int frame);
