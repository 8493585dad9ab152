// What the benchmarks that run frames share: the window they draw in, with
// the program's start-up view, the figures of their frame times, and their
// names.
#pragma once

#include "gldraw/gl_target.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

using BenchClock = std::chrono::steady_clock;

inline double Milliseconds(BenchClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

inline double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    size_t index = size_t(fraction * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// "Pyramid" under "Frame/": "Frame/Pyramid", spaces made underscores.
inline std::string BenchmarkName(const char* prefix, const char* title)
{
    std::string name = prefix;
    for (const char* c = title; *c; ++c)
        name += *c == ' ' ? '_' : *c;
    return name;
}

// A 640 x 480 window with the OpenGL drawing target installed, screen text
// placed as the program's reshape callback places it, and the program's
// start-up camera over the 440 x 480 view left of the panel: centred on
// (0, 20) at zoom 1.
inline void OpenStartupWindow(int* argc, char** argv, const char* title)
{
    glutInit(argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(640, 480);
    glutCreateWindow(title);
    InstallGlDrawTarget();
    SetScreenTextWindowSize(640, 480);
    glViewport(0, 0, 440, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    float ratio = 440.0f / 480.0f;
    gluOrtho2D(-25.0f * ratio, 25.0f * ratio, -5.0f, 45.0f);
}

// Runs the registered benchmarks, then closes the window and the display
// while the graphics driver is whole.
inline int RunBenchmarksAndClose(int* argc, char** argv)
{
    benchmark::Initialize(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    glutExit();
    return 0;
}
