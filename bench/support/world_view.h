// The program's start-up camera, for benchmarks that draw as it does.
#pragma once

#include <GL/glu.h>

// The 640 x 480 window's view left of the panel (440 x 480), centred on
// (0, 20) at zoom 1.
inline void SetStartupWorldView()
{
    glViewport(0, 0, 440, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    float ratio = 440.0f / 480.0f;
    gluOrtho2D(-25.0f * ratio, 25.0f * ratio, -5.0f, 45.0f);
}
