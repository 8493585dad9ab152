// What sessions cost.
//
//   StepBack/<scene>: 600 frames recorded live from the scene's start (the
//     program's default settings, no input), then one step back from the
//     last frame shown: the scene made again at its start and 598 frames
//     played with no drawing target, then frame 598 played and drawn by the
//     OpenGL target. Each
//     iteration steps back once and forward again (untimed); counters:
//     median, 95th percentile and maximum step back in ms.
//   Recording/<scene>: the scene's first 600 frames with continuous input
//     (two drag moves every frame, the left button going down and up, keys
//     pressed and released, a bomb now and then), in three copies of the
//     scene: bare calls as the shell made them before sessions, recorded
//     through a timeline, and through the shell's session (the timeline and
//     the frame kept for looking back), all drawn by the OpenGL target with
//     the default drawing options, frames interleaved (each copy first in
//     turn); counters: the bare median frame, what recording and the shell's
//     session cost as a share of it (from the medians, and from the sums over
//     the frames where neither copy was held up by anything else), the median
//     time of hashing the bodies, and the recording's text in bytes per frame.
#include "app/session_shell.h"
#include "bench/support/frame_figures.h"
#include "session/body_hash.h"
#include "session/random_state.h"
#include "session/recording_file.h"
#include "session/timeline.h"

#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const int k_recorded = 600;
const unsigned k_seed = 1;
using Clock = BenchClock;

// The start of a frame in the program.
void ClearFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void StepBack(benchmark::State& state, int row)
{
    srand(k_seed);
    session::Timeline timeline(session::Registry());
    Settings settings;
    timeline.Start(row, settings);
    for (int frame = 0; frame < k_recorded; ++frame)
        timeline.StepLive(&settings);

    std::vector<double> times;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        SetDrawTarget(nullptr);
        session::PlayResult rewound = timeline.Rewind(k_recorded - 2);
        SetDrawTarget(&SharedGlDrawTarget());
        ClearFrame();
        session::PlayResult shown = timeline.PlayNext(&settings);
        glFinish();
        double elapsed = Milliseconds(Clock::now() - start);
        state.SetIterationTime(elapsed / 1000.0);
        times.push_back(elapsed);
        if (rewound != session::PlayResult::Same || shown != session::PlayResult::Same) {
            state.SkipWithError("a frame played back differs from the one recorded");
            return;
        }
        timeline.PlayNext(&settings);
    }
    state.counters["median_ms"] = Percentile(times, 0.5);
    state.counters["p95_ms"] = Percentile(times, 0.95);
    state.counters["max_ms"] = *std::max_element(times.begin(), times.end());
}

// The same continuous input for a timeline and for a bare scene.
struct Input
{
    b2Vec2 grab = b2Vec2(0.0f, 10.0f);

    template <class Target>
    void Frame(Target&& target, int frame)
    {
        const int phase = frame % 60;
        if (phase == 0)
            target.MouseDown(grab);
        const float t = float(phase);
        target.MouseMove(grab + b2Vec2(0.1f * t, 0.05f * t));
        target.MouseMove(grab + b2Vec2(0.1f * t + 0.04f, 0.05f * t + 0.02f));
        if (phase == 50)
            target.MouseUp(grab + b2Vec2(5.0f, 2.5f));
        if (frame % 20 == 5)
            target.Keyboard('w');
        if (frame % 20 == 15)
            target.KeyboardUp('w');
        if (frame % 100 == 30)
            target.LaunchBomb();
    }
};

// Bare calls on a scene, as the shell made them before sessions.
struct Bare
{
    Test* scene;
    void MouseDown(const b2Vec2& p) { scene->MouseDown(p); }
    void MouseMove(const b2Vec2& p) { scene->MouseMove(p); }
    void MouseUp(const b2Vec2& p) { scene->MouseUp(p); }
    void Keyboard(unsigned char key) { scene->Keyboard(key); }
    void KeyboardUp(unsigned char key) { scene->KeyboardUp(key); }
    void LaunchBomb() { scene->LaunchBomb(); }
};

// One copy of the scene, run one way, frame by frame, drawing from a random
// stream of its own so that every copy stays alike bit for bit.
struct Arm
{
    session::RandomState stream;
    std::vector<double> times;
    std::function<void(int)> frame;
    std::function<const b2World&()> world;

    void Run(int frame)
    {
        session::RestoreRandomState(stream);
        Clock::time_point start = Clock::now();
        ClearFrame();
        this->frame(frame);
        glFinish();
        times.push_back(Milliseconds(Clock::now() - start));
        stream = session::CaptureRandomState();
    }
};

// The share of the bare frame that an arm costs more, from the sums over
// the frames where neither was held up by something else (the machine, the
// display).
double CostOfSumPercent(const std::vector<double>& arm, const std::vector<double>& bare)
{
    const double armMedian = Percentile(arm, 0.5), bareMedian = Percentile(bare, 0.5);
    double armSum = 0.0, bareSum = 0.0;
    for (size_t i = 0; i < arm.size(); ++i)
        if (arm[i] < 4.0 * armMedian && bare[i] < 4.0 * bareMedian) {
            armSum += arm[i];
            bareSum += bare[i];
        }
    return 100.0 * (armSum - bareSum) / bareSum;
}

void Recording(benchmark::State& state, int row)
{
    Arm bare, recorded, shelled;
    std::vector<double> hashing;
    size_t bytes = 0;
    for (auto _ : state) {
        Settings bareSettings, recordedSettings, shellSettings;
        srand(k_seed);
        std::unique_ptr<Test> scene(session::Registry().Create(row));
        srand(k_seed);
        session::Timeline timeline(session::Registry());
        timeline.Start(row, recordedSettings);
        srand(k_seed);
        SessionShell shell(session::Registry());
        shell.Start(row, shellSettings);
        bare.stream = recorded.stream = shelled.stream = session::CaptureRandomState();

        Input input;
        Bare calls{scene.get()};
        bare.frame = [&](int frame) {
            input.Frame(calls, frame);
            StepSceneFrame(scene.get(), &bareSettings);
        };
        recorded.frame = [&](int frame) {
            input.Frame(timeline, frame);
            timeline.StepLive(&recordedSettings);
        };
        shelled.frame = [&](int frame) {
            input.Frame(shell, frame);
            shell.Frame(&shellSettings, 16.0f);
        };
        Arm* arms[] = {&bare, &recorded, &shelled};
        for (int frame = 0; frame < k_recorded; ++frame) {
            // Which copy goes first changes what the caches hold for it:
            // each goes first in turn.
            for (int i = 0; i < 3; ++i)
                arms[(frame + i) % 3]->Run(frame);
            Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(session::HashBodies(*timeline.Scene()->m_world));
            hashing.push_back(Milliseconds(Clock::now() - start));
        }
        const uint64_t bareHash = session::HashBodies(*scene->m_world).hash;
        if (bareHash != timeline.KeptHash(k_recorded - 1) || bareHash != shell.Timeline().KeptHash(k_recorded - 1)) {
            state.SkipWithError("the copies of the scene went apart");
            return;
        }
        bytes = session::RecordingText(timeline.History(), session::Registry()).size();
    }
    const double bareMedian = Percentile(bare.times, 0.5);
    state.counters["bare_median_ms"] = bareMedian;
    state.counters["recorded_median_ms"] = Percentile(recorded.times, 0.5);
    state.counters["recorded_cost_of_median_pct"] = 100.0 * (Percentile(recorded.times, 0.5) - bareMedian) / bareMedian;
    state.counters["recorded_cost_of_sum_pct"] = CostOfSumPercent(recorded.times, bare.times);
    state.counters["shell_cost_of_median_pct"] = 100.0 * (Percentile(shelled.times, 0.5) - bareMedian) / bareMedian;
    state.counters["shell_cost_of_sum_pct"] = CostOfSumPercent(shelled.times, bare.times);
    state.counters["hash_median_us"] = 1000.0 * Percentile(hashing, 0.5);
    state.counters["bytes_per_frame"] = double(bytes) / k_recorded;
}

} // namespace

int main(int argc, char** argv)
{
    // The drawn frames are drawn as in the program, into a window.
    OpenStartupWindow(&argc, argv, "session benchmark");

    for (const char* title : {"Pyramid", "Tumbler", "Add Pair Stress Test"}) {
        int row = session::Registry().Find(title);
        benchmark::RegisterBenchmark(BenchmarkName("StepBack/", title).c_str(), StepBack, row)
            ->Iterations(9)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (const char* title : {"Pyramid", "Top-down car", "Sticky projectiles", "Tumbler"}) {
        int row = session::Registry().Find(title);
        benchmark::RegisterBenchmark(BenchmarkName("Recording/", title).c_str(), Recording, row)
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    }
    return RunBenchmarksAndClose(&argc, argv);
}
