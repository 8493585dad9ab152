// A headless run draws nothing: no scene's constructor and no framework step
// with nothing drawn asks the renderer for anything or reaches a graphics
// entry point, in a binary that holds no graphics library at all.
#include "framework/draw_log.h"
#include "tests/headless/gl_traps.h"
#include "tests/headless/scene_rows.h"
#include "tools/headless.h"

#include <link.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

const long k_steps = 600;

int FindGraphicsLibrary(struct dl_phdr_info* info, size_t, void* found)
{
    const std::string name = info->dlpi_name ? info->dlpi_name : "";
    const char* const kGraphics[] = {"libGL", "libOpenGL", "libGLU", "libglut", "libGLX", "libEGL"};
    for (const char* library : kGraphics)
        if (name.find(library) != std::string::npos)
            *static_cast<std::string*>(found) = name;
    return 0;
}

// Installs a draw log for the life of the object.
struct LoggedDrawing
{
    LoggedDrawing() { SetDrawLog(&log); }
    ~LoggedDrawing() { SetDrawLog(nullptr); }
    DrawLog log;
};

bool Contains(const std::vector<std::string>& calls, const std::string& name)
{
    return std::find(calls.begin(), calls.end(), name) != calls.end();
}

} // namespace

TEST(HeadlessNoGraphics, NoGraphicsLibraryIsLoaded)
{
    std::string found;
    dl_iterate_phdr(FindGraphicsLibrary, &found);
    EXPECT_EQ(found, "") << "the headless tests must run on the traps alone";
    EXPECT_GT(k_glTrapCount, 0);
}

// The traps and the log see drawing when there is some: a text line reaches
// GLUT's bitmap font, and a step with shapes on asks the renderer for them.
TEST(HeadlessNoGraphics, TrapsAndLogSeeDrawingWhenThereIsSome)
{
    std::unique_ptr<::Test> scene(headless::FindScene("Pyramid")->factory());
    TakeGlCalls();
    scene->m_debugDraw.DrawString(5, 30, "x");
    EXPECT_TRUE(Contains(TakeGlCalls(), "glutBitmapCharacter"));

    LoggedDrawing drawing;
    Settings settings = headless::QuietSettings(60.0f);
    settings.drawShapes = 1;
    scene->Test::Step(&settings);
    EXPECT_GT(drawing.log.Count(DrawKind::SolidPolygon), 0);
}

class HeadlessScene : public testing::TestWithParam<int>
{
};

TEST_P(HeadlessScene, BuildsAndStepsWithoutDrawing)
{
    const TestEntry& row = g_testEntries[GetParam()];
    TakeGlCalls();
    LoggedDrawing drawing;
    std::unique_ptr<::Test> scene(row.factory());
    headless::RunFrameworkSteps(scene.get(), 60.0f, k_steps);
    EXPECT_EQ(scene->m_stepCount, k_steps) << "every step has a positive time step";
    scene.reset();

    std::vector<std::string> calls = TakeGlCalls();
    EXPECT_TRUE(calls.empty()) << calls.size() << " graphics calls, the first " << calls.front();
    EXPECT_TRUE(drawing.log.calls.empty()) << drawing.log.calls.size() << " drawing calls";
}

INSTANTIATE_FOR_EVERY_SCENE(HeadlessScene);
