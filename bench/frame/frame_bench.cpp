// Per-scene frame cost in a real OpenGL context, and the framework's overhead
// over a bare world step.
//
//   Frame/<scene>:    600 frames of Step with the default drawing (shapes and
//                     joints) plus the title, finished on the GPU (glFinish);
//                     counters: median and 95th-percentile frame in ms.
//   Overhead/<scene>: Test::Step with drawing off against b2World::Step of an
//                     identical world, 600 frames each, interleaved; counter:
//                     ratio = framework time / bare time. The scene's own
//                     per-frame work (its Step override) is left out of both.
#include "framework/test.h"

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

void Frame(benchmark::State& state, int row)
{
    const TestEntry& entry = g_testEntries[row];
    for (auto _ : state) {
        srand(0);
        Test* scene = entry.factory();
        Settings settings;
        std::vector<double> frames;
        frames.reserve(kFrames);
        for (int i = 0; i < kFrames; ++i) {
            Clock::time_point start = Clock::now();
            DrawFrame(scene, settings, entry.name);
            frames.push_back(Milliseconds(Clock::now() - start));
        }
        delete scene;
        state.counters["median_ms"] = Percentile(frames, 0.5);
        state.counters["p95_ms"] = Percentile(frames, 0.95);
        state.counters["max_ms"] = *std::max_element(frames.begin(), frames.end());
    }
}

void Overhead(benchmark::State& state, int row)
{
    const TestEntry& entry = g_testEntries[row];
    for (auto _ : state) {
        srand(0);
        Test* framework = entry.factory();
        srand(0);
        Test* bare = entry.factory();
        // Drawing off: the framework's own renderer with no flags, also for
        // scenes that install a renderer of their own.
        framework->m_world->SetDebugDraw(&framework->m_debugDraw);
        Settings settings;
        settings.drawShapes = 0;
        settings.drawJoints = 0;
        const float dt = 1.0f / settings.hz;

        Clock::duration frameworkTime{}, bareTime{};
        auto frameworkStep = [&] {
            Clock::time_point start = Clock::now();
            framework->m_textLine = 30;
            framework->Test::Step(&settings);
            frameworkTime += Clock::now() - start;
        };
        auto bareStep = [&] {
            Clock::time_point start = Clock::now();
            bare->m_world->Step(dt, settings.velocityIterations, settings.positionIterations);
            bareTime += Clock::now() - start;
        };
        for (int i = 0; i < kFrames; ++i) {
            // Alternate which goes first, so neither always finds the caches warm.
            if (i % 2 == 0) {
                frameworkStep();
                bareStep();
            } else {
                bareStep();
                frameworkStep();
            }
        }
        delete framework;
        delete bare;
        state.counters["framework_ms"] = Milliseconds(frameworkTime) / kFrames;
        state.counters["bare_ms"] = Milliseconds(bareTime) / kFrames;
        state.counters["ratio"] = Milliseconds(frameworkTime) / Milliseconds(bareTime);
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
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(640, 480);
    glutCreateWindow("frame benchmark");
    SetWorldView();

    for (int row = 0; g_testEntries[row].factory != nullptr; ++row) {
        const char* title = g_testEntries[row].name;
        benchmark::RegisterBenchmark(Name("Frame/", title).c_str(), Frame, row)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name("Overhead/", title).c_str(), Overhead, row)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
