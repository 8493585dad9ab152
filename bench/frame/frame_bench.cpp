// Per-scene frame cost in a real OpenGL context.
//
//   Frame/<scene>/default, Frame/<scene>/every_option: the scene from its
//     construction over its first 600 frames, each the program's own frame
//     (the shell's SimulationLoop: clear, the scene's Step with the world
//     step and the drawing, the title, the control panel, the buffer swap),
//     finished with glFinish, with the default drawing (shapes and joints)
//     or with every drawing option on; counters: median, 95th percentile and
//     maximum frame in ms.
//   Frame/(empty view)/default: the same frame of a world with nothing in
//     it (a document of an empty world, opened as the program opens one):
//     the frame's fixed cost (clear, title, panel, swap).
//   Batching/<scene>/<drawing>: two copies of the scene from the same seed,
//     frames interleaved, one drawn in batches and one in immediate mode;
//     counters: each path's median and p95, and batched / immediate.
//   Replay/<scene>: every 30th of the first 600 frames, the world's drawing
//     (default drawing, gathered and flushed, glFinish) timed ten times
//     against a plain replay of what that drawing handed OpenGL, kept in a
//     display list (its vertex arrays and state changes); counters: the
//     median and p95 of each, and drawing / replay.
//
// The framework's overhead over a bare world step is counted in
// instructions by bench/overhead under valgrind.
#include "app/app.h"
#include "app/panel.h"
#include "app/scene_rows.h"
#include "app/shell_session.h"
#include "app/shell_state.h"
#include "bench/support/frame_figures.h"
#include "gldraw/gl_target.h"
#include "physics/world.h"
#include "scenes/registry.h"
#include "worldjson/sorvex.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Frames per run; SCENELAB_BENCH_FRAMES sets another number (two runs of
// different lengths give a frame's cost without the first frames' one-time
// work, under an instruction counter).
int FrameCount()
{
    static const int frames = [] {
        const char* text = getenv("SCENELAB_BENCH_FRAMES");
        const int n = text ? atoi(text) : 0;
        return n > 0 ? n : 600;
    }();
    return frames;
}
using Clock = BenchClock;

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

// The row that stands for a world with nothing in it: a world document of
// an empty world, opened as the program opens one.
const int k_emptyView = -1;
std::string emptyWorldPath;

void WriteEmptyWorld()
{
    char path[] = "/tmp/frame_bench_XXXXXX.json";
    const int file = mkstemps(path, 5);
    if (file < 0)
        return;
    close(file);
    b2World world(b2Vec2(0.0f, -10.0f));
    Sorvex sorvex(false);
    if (sorvex.saveToFile(&world, path))
        emptyWorldPath = path;
}

// Puts a new copy of the row's scene (from the same seed) into the shell,
// with the start-up camera and the drawing asked for, as the scene list or
// Restart would.
void StartInShell(int row, bool everyOption)
{
    shell.settings = DrawingSettings(everyOption);
    shell.viewZoom = 1.0f;
    srand(0);
    if (row == k_emptyView) {
        OpenDocument(emptyWorldPath);
        SwitchSceneIfSelected();
    } else if (row == shell.testIndex) {
        shell.session->Restart();
        SyncSceneSlot();
    } else {
        shell.testSelection = row;
        SwitchSceneIfSelected();
    }
    RefreshProjection();
}

[[gnu::noinline]] double TimedProgramFrame()
{
    Clock::time_point start = Clock::now();
    SimulationLoop();
    glFinish();
    return Milliseconds(Clock::now() - start);
}

void Frame(benchmark::State& state, int row, bool everyOption)
{
    for (auto _ : state) {
        StartInShell(row, everyOption);
        std::vector<double> frames;
        frames.reserve(FrameCount());
        for (int i = 0; i < FrameCount(); ++i)
            frames.push_back(TimedProgramFrame());
        Summarise(state, "", frames);
    }
}

void Batching(benchmark::State& state, int row, bool everyOption)
{
    const TestEntry& entry = g_testEntries[row];
    SetWorldView();
    for (auto _ : state) {
        srand(0);
        Test* batchedScene = entry.factory();
        srand(0);
        Test* immediateScene = entry.factory();
        Settings batchedSettings = DrawingSettings(everyOption);
        Settings immediateSettings = DrawingSettings(everyOption);
        std::vector<double> batched, immediate;
        for (int i = 0; i < FrameCount(); ++i) {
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
        RefreshProjection(); // the shell's view again
        Summarise(state, "batched_", batched);
        Summarise(state, "immediate_", immediate);
        state.counters["ratio_median"] = Percentile(batched, 0.5) / Percentile(immediate, 0.5);
        state.counters["ratio_p95"] = Percentile(batched, 0.95) / Percentile(immediate, 0.95);
    }
}

// The timed parts stay functions of their own, so that an instruction
// counter can be pointed at each (callgrind's --toggle-collect).
[[gnu::noinline]] double TimedDrawing(Test* scene)
{
    Clock::time_point start = Clock::now();
    glClear(GL_COLOR_BUFFER_BIT);
    compat::DrawDebugData(scene->m_world);
    scene->m_debugDraw.Flush();
    glFinish();
    return Milliseconds(Clock::now() - start);
}

[[gnu::noinline]] double TimedReplay(GLuint list)
{
    Clock::time_point start = Clock::now();
    glClear(GL_COLOR_BUFFER_BIT);
    glCallList(list);
    glFinish();
    return Milliseconds(Clock::now() - start);
}

const int k_replayEvery = 30; // frames between two compared drawings
const int k_replayTurns = 10; // of each at every one of them

void Replay(benchmark::State& state, int row)
{
    const TestEntry& entry = g_testEntries[row];
    SetWorldView();
    const GLuint list = glGenLists(1);
    for (auto _ : state) {
        srand(0);
        Test* scene = entry.factory();
        Settings settings = DrawingSettings(false);
        std::vector<double> drawing, replay;
        for (int i = 0; i < FrameCount(); ++i) {
            DrawFrame(scene, settings, entry.name);
            if (i % k_replayEvery != k_replayEvery - 1)
                continue;
            // What the flush hands OpenGL, kept as a display list.
            compat::DrawDebugData(scene->m_world);
            glNewList(list, GL_COMPILE);
            scene->m_debugDraw.Flush();
            glEndList();
            for (int turn = 0; turn < k_replayTurns; ++turn) {
                drawing.push_back(TimedDrawing(scene));
                replay.push_back(TimedReplay(list));
            }
        }
        delete scene;
        Summarise(state, "drawing_", drawing);
        Summarise(state, "replay_", replay);
        state.counters["ratio_median"] = Percentile(drawing, 0.5) / Percentile(replay, 0.5);
    }
    glDeleteLists(list, 1);
    RefreshProjection();
}

} // namespace

int main(int argc, char** argv)
{
    // The program's start-up: its window, drawing target and panel.
    StartShell();
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(shell.width, shell.height);
    shell.mainWindow = glutCreateWindow("frame benchmark");
    InstallGlDrawTarget();
    PanelInit();
    Resize(shell.width, shell.height); // as the first reshape does

    WriteEmptyWorld();
    if (!emptyWorldPath.empty())
        benchmark::RegisterBenchmark("Frame/(empty view)/default", Frame, k_emptyView, false)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    for (int row = 0; row < SceneCount(); ++row) {
        const char* title = g_testEntries[row].name;
        for (bool every : {false, true}) {
            const char* drawing = every ? "/every_option" : "/default";
            benchmark::RegisterBenchmark((BenchmarkName("Frame/", title) + drawing).c_str(), Frame, row, every)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (int row = 0; row < SceneCount(); ++row) {
        const char* title = g_testEntries[row].name;
        for (bool every : {false, true}) {
            const char* drawing = every ? "/every_option" : "/default";
            benchmark::RegisterBenchmark((BenchmarkName("Batching/", title) + drawing).c_str(), Batching, row, every)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (const char* title : {"Tiles", "Tumbler", "Pyramid", "Vertical Stack"})
        benchmark::RegisterBenchmark(BenchmarkName("Replay/", title).c_str(), Replay, FindSceneIndex(title))
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    const int status = RunBenchmarksAndClose(&argc, argv);
    if (!emptyWorldPath.empty())
        remove(emptyWorldPath.c_str());
    return status;
}
