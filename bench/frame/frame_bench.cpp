// Per-scene frame cost in a real OpenGL context.
//
//   Frame/<scene>/default, Frame/<scene>/every_option: the scene from its
//     construction over its first 600 frames (its own Step, the world step,
//     the drawing, the title), each finished on the GPU (glFinish), with the
//     default drawing (shapes and joints) or with every drawing option on;
//     counters: median, 95th percentile and maximum frame in ms.
//   Batching/<scene>/<drawing>: two copies of the scene from the same seed,
//     frames interleaved, one drawn in batches and one in immediate mode;
//     counters: each path's median and p95, and batched / immediate.
//
// The framework's overhead over a bare world step is counted in
// instructions by bench/overhead under valgrind.
#include "scenes/registry.h"
#include "gldraw/gl_target.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const int kFrames = 600;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    size_t index = size_t(fraction * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

void DrawFrame(Test* scene, Settings& settings, const char* title)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    scene->m_textLine = 30;
    scene->Step(&settings);
    scene->DrawTitle(5, 15, title);
    glFinish();
}

void SetWorldView()
{
    // The program's start-up camera over the 440 x 480 view.
    glViewport(0, 0, 440, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    float ratio = 440.0f / 480.0f;
    gluOrtho2D(-25.0f * ratio, 25.0f * ratio, -5.0f, 45.0f);
}

Settings DrawingSettings(bool everyOption)
{
    Settings s;
    if (everyOption) {
        s.drawShapes = s.drawJoints = s.drawAABBs = s.drawCOMs = 1;
        s.drawContactPoints = s.drawContactNormals = s.drawContactImpulses = s.drawFrictionImpulses = 1;
        s.drawStats = s.drawProfile = 1;
    }
    return s;
}

void Summarise(benchmark::State& state, const std::string& prefix, const std::vector<double>& frames)
{
    state.counters[prefix + "median_ms"] = Percentile(frames, 0.5);
    state.counters[prefix + "p95_ms"] = Percentile(frames, 0.95);
    state.counters[prefix + "max_ms"] = *std::max_element(frames.begin(), frames.end());
}

double TimedFrame(Test* scene, Settings& settings, const char* title)
{
    Clock::time_point start = Clock::now();
    DrawFrame(scene, settings, title);
    return Milliseconds(Clock::now() - start);
}

void Frame(benchmark::State& state, int row, bool everyOption)
{
    const TestEntry& entry = g_testEntries[row];
    for (auto _ : state) {
        srand(0);
        Test* scene = entry.factory();
        Settings settings = DrawingSettings(everyOption);
        std::vector<double> frames;
        frames.reserve(kFrames);
        for (int i = 0; i < kFrames; ++i)
            frames.push_back(TimedFrame(scene, settings, entry.name));
        delete scene;
        Summarise(state, "", frames);
    }
}

void Batching(benchmark::State& state, int row, bool everyOption)
{
    const TestEntry& entry = g_testEntries[row];
    for (auto _ : state) {
        srand(0);
        Test* batchedScene = entry.factory();
        srand(0);
        Test* immediateScene = entry.factory();
        Settings batchedSettings = DrawingSettings(everyOption);
        Settings immediateSettings = DrawingSettings(everyOption);
        std::vector<double> batched, immediate;
        for (int i = 0; i < kFrames; ++i) {
            // Alternate which goes first, so neither always finds the caches warm.
            for (int turn = 0; turn < 2; ++turn) {
                bool batchedTurn = (turn == 0) == (i % 2 == 0);
                SetDebugDrawBatching(batchedTurn);
                if (batchedTurn)
                    batched.push_back(TimedFrame(batchedScene, batchedSettings, entry.name));
                else
                    immediate.push_back(TimedFrame(immediateScene, immediateSettings, entry.name));
            }
        }
        SetDebugDrawBatching(true);
        delete batchedScene;
        delete immediateScene;
        Summarise(state, "batched_", batched);
        Summarise(state, "immediate_", immediate);
        state.counters["ratio_median"] = Percentile(batched, 0.5) / Percentile(immediate, 0.5);
        state.counters["ratio_p95"] = Percentile(batched, 0.95) / Percentile(immediate, 0.95);
    }
}

std::string Name(const char* prefix, const char* title)
{
    std::string name = prefix;
    for (const char* c = title; *c; ++c)
        name += *c == ' ' ? '_' : *c;
    return name;
}

} // namespace

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(640, 480);
    glutCreateWindow("frame benchmark");
    InstallGlDrawTarget();
    SetScreenTextWindowSize(640, 480); // as the program's reshape callback does
    SetWorldView();

    for (int row = 0; row < SceneCount(); ++row) {
        const char* title = g_testEntries[row].name;
        for (bool every : {false, true}) {
            const char* drawing = every ? "/every_option" : "/default";
            benchmark::RegisterBenchmark((Name("Frame/", title) + drawing).c_str(), Frame, row, every)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (int row = 0; row < SceneCount(); ++row) {
        const char* title = g_testEntries[row].name;
        for (bool every : {false, true}) {
            const char* drawing = every ? "/every_option" : "/default";
            benchmark::RegisterBenchmark((Name("Batching/", title) + drawing).c_str(), Batching, row, every)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    glutExit(); // the window and the display close while the graphics driver is whole
    return 0;
}
