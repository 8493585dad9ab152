// A headless run draws nothing and needs nothing to draw with: this binary
// holds no graphics library at all, the scenes' own frames run with no
// drawing target, and neither a scene's constructor nor the framework's step
// with nothing asked for draws anything.
#include "tests/support/every_scene.h"
#include "tests/support/recording_target.h"
#include "tools/headless.h"

#include <link.h>

#include <memory>
#include <vector>
#include <string>

namespace {

const long k_steps = 600;

// Scenes whose own Step never calls the framework's (they show geometry
// and step no world).
bool SkipsTheFrameworkStep(const std::string& title) { return title == "PolyCollision" || title == "Dynamic Tree"; }

int FindGraphicsLibrary(struct dl_phdr_info* info, size_t, void* found)
{
    const std::string name = info->dlpi_name ? info->dlpi_name : "";
    const char* const kGraphics[] = {"libGL", "libOpenGL", "libGLU", "libglut", "libGLX", "libEGL", "libX11"};
    for (const char* library : kGraphics)
        if (name.find(library) != std::string::npos)
            *static_cast<std::string*>(found) = name;
    return 0;
}

} // namespace

TEST(HeadlessNoGraphics, NoGraphicsLibraryIsLoaded)
{
    std::string found;
    dl_iterate_phdr(FindGraphicsLibrary, &found);
    EXPECT_EQ(found, "") << "the headless tests must run with no graphics library";
}

// A recording target sees drawing when there is some: a text line, and a
// framework step with shapes on draws the world's shapes.
TEST(HeadlessNoGraphics, ATargetSeesDrawingWhenThereIsSome)
{
    std::unique_ptr<::Test> scene(FindScene("Pyramid")->factory());
    DrawLog log;
    RecordingTarget recording(log);
    scene->m_debugDraw.DrawString(5, 30, "x");
    EXPECT_EQ(log.ScreenLines(), std::vector<std::string>{"x"});

    Settings settings = headless::QuietSettings(60.0f);
    settings.drawShapes = 1;
    scene->Test::Step(&settings);
    EXPECT_GT(log.Count(DrawKind::SolidPolygon), 0);
}

class HeadlessScene : public testing::TestWithParam<int>
{
};

// The scene's own frames run with no target at all; its constructor and
// the framework's step with quiet settings reach a recording target with
// nothing.
TEST_P(HeadlessScene, BuildsAndStepsWithoutDrawing)
{
    const TestEntry& row = g_testEntries[GetParam()];
    std::unique_ptr<::Test> scene;
    DrawLog log;
    {
        RecordingTarget recording(log);
        scene.reset(row.factory());
        Settings settings = headless::QuietSettings(60.0f);
        scene->Test::Step(&settings);
    }
    EXPECT_TRUE(log.calls.empty()) << log.calls.size() << " drawing calls";

    ASSERT_EQ(CurrentDrawTarget(), nullptr);
    headless::RunSceneSteps(scene.get(), 60.0f, k_steps);
    const long frameworkSteps = SkipsTheFrameworkStep(row.name) ? 0 : k_steps;
    EXPECT_EQ(scene->m_stepCount, frameworkSteps + 1) << "every frame's step has a positive time step";
}

INSTANTIATE_FOR_EVERY_SCENE(HeadlessScene);
