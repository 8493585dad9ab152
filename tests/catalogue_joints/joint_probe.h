// Ways to run the joint scenes for their tests, and the shared views of
// their worlds.
#pragma once

#include "tests/support/fixture_checks.h"
#include "tests/support/frames.h"
#include "tests/support/scene_cast.h"
#include "tests/support/world_probe.h"

// Frames as the shell runs them, without the world's own drawing.
inline void RunFrames(Test* scene, int frames)
{
    Settings settings = WithoutWorldDrawing();
    RunFrames(scene, settings, frames);
}
