// The batched renderer leaves exactly the pixels of drawing every primitive
// at once in immediate mode: whole windows of every scene compared, with
// default drawing and with every drawing option on.
#include "gldraw/gl_target.h"
#include "tests/support/scene_driver.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

const int k_width = 640;
const int k_height = 480;

// The program's view at zoom 1 on the test window, or on its left part (the
// panel's place then lies to the right).
void ViewProjection(const b2Vec2& center, int viewWidth = k_width)
{
    glViewport(0, 0, viewWidth, k_height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const b2Vec2 extents(25.0f * viewWidth / k_height, 25.0f);
    gluOrtho2D(center.x - extents.x, center.x + extents.x, center.y - extents.y, center.y + extents.y);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

std::vector<uint8_t> ReadWindow()
{
    std::vector<uint8_t> pixels(size_t(k_width) * k_height * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, k_width, k_height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Draws the recorded calls again through a DebugDraw, in order.
void Replay(const DrawLog& log)
{
    DebugDraw draw;
    for (const DrawCall& call : log.calls)
        Replay(draw, call);
    draw.Flush();
}

std::vector<uint8_t> Render(const DrawLog& log, const b2Vec2& center, bool batched, int viewWidth = k_width)
{
    SetDebugDrawBatching(batched);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ViewProjection(center, viewWidth);
    Replay(log);
    std::vector<uint8_t> pixels = ReadWindow();
    SetDebugDrawBatching(true);
    return pixels;
}

struct Difference
{
    int pixels = 0;
    int firstX = -1, firstY = -1;
};

Difference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    Difference d;
    for (size_t i = 0; i < a.size(); i += 3) {
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) {
            if (d.pixels++ == 0) {
                d.firstX = int(i / 3) % k_width;
                d.firstY = int(i / 3) / k_width;
            }
        }
    }
    return d;
}

int Lit(const std::vector<uint8_t>& pixels)
{
    int n = 0;
    for (size_t i = 0; i < pixels.size(); i += 3)
        n += pixels[i] != 0 || pixels[i + 1] != 0 || pixels[i + 2] != 0;
    return n;
}

struct Case
{
    int row;
    bool everyOption;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << g_testEntries[c.row].name << (c.everyOption ? ", every option" : ", default drawing");
}

std::vector<Case> AllCases()
{
    std::vector<Case> cases;
    for (int i = 0; i < SceneCount(); ++i)
        for (bool every : {false, true})
            cases.push_back(Case{i, every});
    return cases;
}

class BatchedPixels : public testing::TestWithParam<Case>
{
};

// Frames early (bodies falling, piling up) and later (resting contacts) of
// each scene, each drawn twice from the same record: batched and immediate.
TEST_P(BatchedPixels, WholeWindowMatchesImmediateDrawing)
{
    const TestEntry& row = g_testEntries[GetParam().row];
    Settings settings = GetParam().everyOption ? EveryDrawingOption() : Settings();
    ::Test* scene = row.factory();
    DrawLog log;
    const int compared[] = {2, 40, 120};
    int frame = 0;
    for (int target : compared) {
        while (frame < target) {
            RunFrame(scene, settings, frame + 1 == target ? &log : nullptr, row.name);
            ++frame;
        }
        std::vector<uint8_t> immediate = Render(log, settings.viewCenter, false);
        std::vector<uint8_t> batched = Render(log, settings.viewCenter, true);
        ASSERT_GT(Lit(immediate), 0) << row.name << ": nothing drawn at frame " << frame;
        Difference d = Compare(immediate, batched);
        EXPECT_EQ(d.pixels, 0) << row.name << ", frame " << frame << ": first difference at (" << d.firstX
                               << ", " << d.firstY << ")";
    }
    delete scene;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, BatchedPixels, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name = std::to_string(info.param.row);
                             return name + (info.param.everyOption ? "_EveryOption" : "_Default");
                         });

// Overlapping shapes in every order the renderer must keep: a later fill
// over an earlier outline, a later outline over an earlier fill, points of
// several sizes between them, and text in the middle of it all.
TEST(BatchedPixels, OverlapsKeepTheirDrawingOrder)
{
    DrawLog log;
    auto recording = std::make_unique<RecordingTarget>(log);
    DebugDraw draw;
    const b2Color red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1), white(1, 1, 1);
    for (int i = 0; i < 6; ++i) {
        b2Vec2 c(-20.0f + 6.0f * i, 15.0f + (i % 2));
        b2Vec2 box[4] = {c + b2Vec2(-4, -4), c + b2Vec2(4, -4), c + b2Vec2(4, 4), c + b2Vec2(-4, 4)};
        draw.DrawSolidPolygon(box, 4, i % 2 ? red : green);
        draw.DrawPoint(c, 2.0f + 3.0f * (i % 3), white);
        draw.DrawSolidCircle(c + b2Vec2(2, 2), 3.0f, b2Vec2(1, 0), blue);
        draw.DrawSegment(c + b2Vec2(-5, 0), c + b2Vec2(5, 1), white);
        if (i == 3)
            draw.DrawString(b2Vec2(c.x, c.y), "text in between");
    }
    recording.reset();
    std::vector<uint8_t> immediate = Render(log, b2Vec2(0, 20), false);
    std::vector<uint8_t> batched = Render(log, b2Vec2(0, 20), true);
    Difference d = Compare(immediate, batched);
    EXPECT_GT(Lit(immediate), 10000);
    EXPECT_EQ(d.pixels, 0) << "first difference at (" << d.firstX << ", " << d.firstY << ")";
}

// Primitives at the edges of the view: wholly outside ones leave nothing,
// and those whose vertices all lie outside but that still cross the view (a
// segment or a fill across it, a fill with corners beyond different sides)
// keep every pixel they leave. Wide points just past an edge reach in with
// their discs, which OpenGL discards with their centres: both ways alike.
TEST(BatchedPixels, PrimitivesAtTheViewEdgesKeepTheirPixels)
{
    DrawLog log;
    auto recording = std::make_unique<RecordingTarget>(log);
    DebugDraw draw;
    const b2Color red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1), white(1, 1, 1);
    // The view at centre (0, 20): x within +-33.3, y within -5 .. 45; one
    // pixel is 50 / 480 units.
    const float pixel = 50.0f / k_height;
    const float right = 25.0f * k_width / k_height;
    for (int i = 0; i < 8; ++i) {
        const float size = 2.0f + 2.0f * float(i % 4);
        const float past = (0.5f * size - 0.6f) * pixel; // centre outside, disc reaching in
        const float y = 2.0f + 5.0f * float(i);
        draw.DrawPoint(b2Vec2(right + past, y), size, white);
        draw.DrawPoint(b2Vec2(-right - past, y), size, green);
        draw.DrawPoint(b2Vec2(-30.0f + 8.0f * float(i), 45.0f + past), size, red);
        draw.DrawPoint(b2Vec2(-30.0f + 8.0f * float(i), -5.0f - past), size, blue);
    }
    draw.DrawSegment(b2Vec2(-40, 10), b2Vec2(40, 12), white);   // both ends beyond, across
    draw.DrawSegment(b2Vec2(-20, 50), b2Vec2(20, -10), green);  // from above to below
    draw.DrawSegment(b2Vec2(right + 0.4f * pixel, -10), b2Vec2(right + 0.4f * pixel, 50), red);
    const b2Vec2 acrossCorners[4] = {b2Vec2(-40, 30), b2Vec2(-10, -20), b2Vec2(40, 10), b2Vec2(10, 60)};
    draw.DrawSolidPolygon(acrossCorners, 4, blue);
    const b2Vec2 covering[3] = {b2Vec2(-200, -100), b2Vec2(200, -100), b2Vec2(0, 200)};
    draw.DrawSolidPolygon(covering, 3, red);
    for (int i = 0; i < 50; ++i) { // far away on every side: nothing to see
        const b2Vec2 c(i % 2 ? 60.0f : -60.0f, i % 3 ? 80.0f : -40.0f);
        draw.DrawSolidCircle(c, 3.0f, b2Vec2(1, 0), green);
        draw.DrawPoint(c, 8.0f, white);
    }
    recording.reset();
    std::vector<uint8_t> immediate = Render(log, b2Vec2(0, 20), false);
    std::vector<uint8_t> batched = Render(log, b2Vec2(0, 20), true);
    EXPECT_GT(Lit(immediate), 10000);
    Difference d = Compare(immediate, batched);
    EXPECT_EQ(d.pixels, 0) << "first difference at (" << d.firstX << ", " << d.firstY << ")";
}

// Text as the program places it: screen lines over a view narrower than the
// window, whose raster positions fall between pixels; text running past the
// view's right edge (bitmaps are not clipped to the view), off the window's
// edges and from outside the view (nothing at all); codes GLUT draws nothing
// for; world text; shapes over text and text over shapes and over text.
DrawLog TextLog()
{
    DrawLog log;
    auto recording = std::make_unique<RecordingTarget>(log);
    DebugDraw draw;
    const b2Color red(1, 0, 0), blue(0, 0, 1);
    for (int line = 0; line < 8; ++line)
        draw.DrawString(5 + 3 * line, 15 + 15 * line, "line %d: bodies/contacts/joints = %d/%d", line, 10 * line, 7);
    const b2Vec2 box[4] = {b2Vec2(-28, 38), b2Vec2(-10, 38), b2Vec2(-10, 44), b2Vec2(-28, 44)};
    draw.DrawSolidPolygon(box, 4, red); // over the first lines
    draw.DrawString(3, 40, "over the box");
    draw.DrawString(600, 200, "past the view's edge");
    draw.DrawString(-4, 300, "left of the window");
    draw.DrawString(100, 4, "above the window");
    draw.DrawString(100, 478, "below the window");
    draw.DrawString(100, 490, "from outside the view");
    draw.DrawString(100, 330, "codes \x01\x7f \x80\xff \t and others: \x1b\x9f\xa0\xe9");
    for (int i = 0; i < 5; ++i)
        draw.DrawString(b2Vec2(-30.0f + 7.3f * float(i), 10.0f + 1.37f * float(i)), "world %d", i);
    draw.DrawString(b2Vec2(9.5f, 30.0f), "world text past the view's edge");
    draw.DrawString(b2Vec2(9.5f, 50.0f), "world text from outside the view");
    draw.DrawString(5, 210, "screen text over world text");
    draw.DrawSolidCircle(b2Vec2(-20, 11), 2.0f, b2Vec2(1, 0), blue);
    recording.reset();
    return log;
}

const int k_textViewWidth = 440;

TEST(BatchedPixels, TextKeepsItsPixels)
{
    const DrawLog log = TextLog();
    std::vector<uint8_t> immediate = Render(log, b2Vec2(0, 20), false, k_textViewWidth);
    std::vector<uint8_t> batched = Render(log, b2Vec2(0, 20), true, k_textViewWidth);
    EXPECT_GT(Lit(immediate), 3000);
    Difference d = Compare(immediate, batched);
    EXPECT_EQ(d.pixels, 0) << "first difference at (" << d.firstX << ", " << d.firstY << ")";
}

// Lines drawn again are drawn from the font's kept lines: the second
// drawing keeps them, the third draws them from where they are kept.
TEST(BatchedPixels, TextDrawnAgainKeepsItsPixels)
{
    const DrawLog log = TextLog();
    const std::vector<uint8_t> immediate = Render(log, b2Vec2(0, 20), false, k_textViewWidth);
    for (int drawing = 1; drawing <= 3; ++drawing) {
        Difference d = Compare(immediate, Render(log, b2Vec2(0, 20), true, k_textViewWidth));
        EXPECT_EQ(d.pixels, 0) << "drawing " << drawing << ": first difference at (" << d.firstX << ", " << d.firstY
                               << ")";
    }
}

// More lines drawn again in one batch than the font has places for: the
// lines kept in this batch keep their places, the others are drawn glyph by
// glyph; the next batches give the places to the lines they draw.
TEST(BatchedPixels, MoreRepeatedLinesThanKeptPlacesKeepTheirPixels)
{
    DrawLog many, few;
    {
        auto recording = std::make_unique<RecordingTarget>(many);
        DebugDraw draw;
        for (int line = 0; line < 90; ++line)
            draw.DrawString(5 + 150 * (line / 30), 15 + 15 * (line % 30), "row %d of many", line);
    }
    {
        auto recording = std::make_unique<RecordingTarget>(few);
        DebugDraw draw;
        for (int line = 0; line < 30; ++line)
            draw.DrawString(5, 15 + 15 * line, "another row %d", line);
    }
    for (const DrawLog* log : {&many, &many, &few, &few, &many}) {
        const std::vector<uint8_t> immediate = Render(*log, b2Vec2(0, 20), false);
        Difference d = Compare(immediate, Render(*log, b2Vec2(0, 20), true));
        EXPECT_GT(Lit(immediate), 3000);
        EXPECT_EQ(d.pixels, 0) << (log == &many ? "many" : "few") << ": first difference at (" << d.firstX << ", "
                               << d.firstY << ")";
    }
}

// A view that moves between the drawing and the flush (the shell follows
// a scene's camera before the title comes): what was drawn before stays
// where the view then put it, as drawing at once does.
TEST(BatchedPixels, PrimitivesStayInTheViewTheyWereDrawnIn)
{
    std::vector<uint8_t> pixels[2];
    for (bool batched : {false, true}) {
        SetDebugDrawBatching(batched);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ViewProjection(b2Vec2(0, 20), 440);
        DebugDraw draw;
        for (int i = 0; i < 12; ++i) {
            const b2Vec2 c(-24.0f + 4.0f * float(i), 20.0f);
            const b2Vec2 box[4] = {c + b2Vec2(-1, -1), c + b2Vec2(1, -1), c + b2Vec2(1, 1), c + b2Vec2(-1, 1)};
            draw.DrawSolidPolygon(box, 4, b2Color(0.3f, 0.9f, 0.6f));
            draw.DrawPoint(c, 6.0f, b2Color(1, 1, 1));
        }
        ViewProjection(b2Vec2(12, 25)); // moved, and the view widened
        draw.DrawString(5, 15, "title");
        draw.Flush();
        pixels[batched] = ReadWindow();
    }
    SetDebugDrawBatching(true);
    EXPECT_GT(Lit(pixels[0]), 1000);
    Difference d = Compare(pixels[0], pixels[1]);
    EXPECT_EQ(d.pixels, 0) << "first difference at (" << d.firstX << ", " << d.firstY << ")";
}

// Scenes that also draw with OpenGL directly, in the middle of the world's
// drawing or before it: a real paused frame looks the same both ways.
TEST(BatchedPixels, ScenesDrawingDirectlyKeepTheirOrder)
{
    struct Direct
    {
        const char* title;
        unsigned char key; // fires something whose drawing is the scene's own
    };
    for (const Direct& direct : {Direct{"Sticky projectiles", 'q'}, Direct{"Trajectories", 'q'}}) {
        std::unique_ptr<::Test> scene = CreateScene(direct.title);
        ASSERT_NE(scene, nullptr);
        Settings settings = EveryDrawingOption();
        settings.drawProfile = 0; // timings differ from frame to frame
        for (int frame = 0; frame < 30; ++frame)
            RunFrame(scene.get(), settings);
        scene->Keyboard(direct.key);
        for (int frame = 0; frame < 20; ++frame)
            RunFrame(scene.get(), settings);
        settings.pause = 1;
        std::vector<uint8_t> pixels[2];
        for (bool batched : {false, true}) {
            SetDebugDrawBatching(batched);
            ViewProjection(settings.viewCenter);
            RunFrame(scene.get(), settings, nullptr, direct.title);
            pixels[batched] = ReadWindow();
        }
        SetDebugDrawBatching(true);
        Difference d = Compare(pixels[0], pixels[1]);
        EXPECT_EQ(d.pixels, 0) << direct.title << ": first difference at (" << d.firstX << ", " << d.firstY << ")";
    }
}

} // namespace
