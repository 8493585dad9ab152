// A headless run and a windowed run of the same scene, with the same inputs,
// hold the same bodies bit for bit at every frame: drawing everything there
// is to draw with the OpenGL target in a real window leaves the simulation
// exactly as a run that draws nothing.
#include "tests/support/every_scene.h"
#include "tests/support/scene_driver.h"
#include "tools/headless.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const int k_frames = 150;
const float k_hz = 60.0f;

// The first dynamic body's position, or the view's centre when there is none.
b2Vec2 SomeBody(const b2World& world)
{
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody)
            return body->GetPosition();
    return b2Vec2(0.0f, 20.0f);
}

// The same inputs in every run, between frames as the shell hands them
// over: a drag of a body, a bomb, a bomb aimed with the mouse, and the keys
// most scenes bind, each held for a while.
void Input(Test& scene, int frame, b2Vec2& grab)
{
    if (frame == 10) {
        grab = SomeBody(*scene.m_world);
        scene.MouseDown(grab);
    } else if (frame > 10 && frame <= 30) {
        scene.MouseMove(grab + b2Vec2(0.1f * float(frame - 10), 0.05f * float(frame - 10)));
    } else if (frame == 31) {
        scene.MouseUp(grab);
    }
    if (frame == 40)
        scene.LaunchBomb();
    if (frame == 45)
        scene.ShiftMouseDown(b2Vec2(0.0f, 15.0f));
    if (frame == 50)
        scene.MouseUp(b2Vec2(2.0f, 12.0f));
    const struct
    {
        unsigned char key;
        int down, up;
    } keys[] = {{'q', 60, 70}, {'w', 75, 95}, {'a', 100, 110}, {'d', 112, 125}, {'s', 130, 135}};
    for (const auto& k : keys) {
        if (frame == k.down)
            scene.Keyboard(k.key);
        if (frame == k.up)
            scene.KeyboardUp(k.key);
    }
}

std::vector<uint64_t> HeadlessRun(const TestEntry& row)
{
    srand(0);
    std::unique_ptr<Test> scene(row.factory());
    std::vector<uint64_t> hashes;
    b2Vec2 grab;
    for (int frame = 0; frame < k_frames; ++frame) {
        Input(*scene, frame, grab);
        headless::RunSceneSteps(scene.get(), k_hz, 1);
        hashes.push_back(headless::HashBodies(*scene->m_world).hash);
    }
    return hashes;
}

std::vector<uint64_t> WindowedRun(const TestEntry& row)
{
    srand(0);
    std::unique_ptr<Test> scene(row.factory());
    Settings settings = EveryDrawingOption();
    std::vector<uint64_t> hashes;
    b2Vec2 grab;
    for (int frame = 0; frame < k_frames; ++frame) {
        Input(*scene, frame, grab);
        settings.hz = k_hz;
        RunFrame(scene.get(), settings, nullptr, row.name);
        hashes.push_back(headless::HashBodies(*scene->m_world).hash);
    }
    return hashes;
}

} // namespace

class WindowedAndHeadless : public testing::TestWithParam<int>
{
};

TEST_P(WindowedAndHeadless, SameBodiesAtEveryFrame)
{
    ASSERT_NE(CurrentDrawTarget(), nullptr) << "the windowed run draws through the OpenGL target";
    const TestEntry& row = g_testEntries[GetParam()];
    const std::vector<uint64_t> headless = HeadlessRun(row);
    const std::vector<uint64_t> windowed = WindowedRun(row);
    ASSERT_EQ(headless.size(), windowed.size());
    for (size_t frame = 0; frame < headless.size(); ++frame)
        ASSERT_EQ(headless[frame], windowed[frame]) << row.name << ": the runs part at frame " << frame;
    EXPECT_NE(headless.front(), headless.back()) << row.name << ": the bodies never moved";
}

INSTANTIATE_FOR_EVERY_SCENE(WindowedAndHeadless);
