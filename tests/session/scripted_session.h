// A user's session as a script: the scene's keys pressed and held, a body
// dragged, a bomb aimed with Shift and one dropped with the space bar, the
// solver settings changed, a pause with a single step, a restart, and
// motion with no button on the body (a right-drag pan). Every call goes
// through the timeline, as the shell's do.
#pragma once

#include "session/timeline.h"

#include <vector>

const int k_scriptFrames = 180;

// The input of one frame of the script, then that frame.
void PlayScriptFrame(session::Timeline& timeline, Settings& settings, int frame);

// Starts the scene of `row` and plays the script's first `frames` frames,
// keeping them all (the scene before the restart too); the hash of every
// frame, as kept.
std::vector<uint64_t> RecordScript(session::Timeline& timeline, int row, int frames = k_scriptFrames);

// Moves the C library's random stream somewhere else, as another process
// (or a longer run) would have it.
void MoveRandomStream();
