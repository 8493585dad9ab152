// Running a scene for a number of frames as the shell does.
#pragma once

#include "tests/support/scene_driver.h"

inline void RunFrames(Test* scene, Settings& settings, int frames)
{
    for (int i = 0; i < frames; ++i)
        RunFrame(scene, settings);
}
