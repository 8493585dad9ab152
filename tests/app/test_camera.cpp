#include "tests/app/app_fixture.h"

#include "app/window_limit.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Window pixel (top-left origin) where the current projection puts a world point.
b2Vec2 WorldToScreen(const b2Vec2& p)
{
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble x, y, z;
    gluProject(p.x, p.y, 0.0, model, projection, viewport, &x, &y, &z);
    return b2Vec2(float(x), float(shell.height - y));
}

TEST_F(ShellTest, StartsOnTheFirstRowWithTheHomeCamera)
{
    EXPECT_GT(shell.testCount, 0);
    EXPECT_EQ(shell.testIndex, 0);
    EXPECT_EQ(shell.testSelection, 0);
    EXPECT_EQ(shell.entry, &g_testEntries[0]);
    EXPECT_NE(shell.test, nullptr);
    EXPECT_EQ(shell.settings.viewCenter, b2Vec2(0.0f, 20.0f));
    EXPECT_EQ(shell.viewZoom, 1.0f);
    const int rows = SceneCount();
    EXPECT_EQ(shell.testCount, rows);
    EXPECT_EQ(g_testEntries[rows].factory, nullptr);
}

TEST_F(ShellTest, ViewportLeavesThePanelOnTheRight)
{
    Resize(640, 480);
    EXPECT_EQ(shell.tx, 0);
    EXPECT_EQ(shell.ty, 0);
    EXPECT_EQ(shell.tw, 640 - k_panelWidth);
    EXPECT_EQ(shell.th, 480);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], shell.tw);
    EXPECT_EQ(viewport[3], shell.th);
}

TEST_F(ShellTest, AtZoomOneTheViewIsFiftyUnitsHighAroundTheCentre)
{
    b2Vec2 lower, upper;
    ViewBounds(&lower, &upper);
    EXPECT_FLOAT_EQ(upper.y - lower.y, 50.0f);
    EXPECT_FLOAT_EQ(0.5f * (upper.y + lower.y), 20.0f);
    EXPECT_FLOAT_EQ((upper.x - lower.x) / (upper.y - lower.y), float(shell.tw) / float(shell.th));
}

TEST_F(ShellTest, ScreenToWorldInvertsTheProjection)
{
    struct Case
    {
        int w, h;
        float zoom;
        b2Vec2 centre;
    };
    const Case cases[] = {
        {640, 480, 1.0f, b2Vec2(0.0f, 20.0f)},
        {1024, 768, 0.02f, b2Vec2(-3.0f, 7.5f)},
        {300, 900, 20.0f, b2Vec2(100.0f, -40.0f)},
        {800, 600, 3.7f, b2Vec2(0.25f, 0.0f)},
    };
    const b2Vec2 pixels[] = {b2Vec2(0, 0), b2Vec2(17, 233), b2Vec2(120, 40), b2Vec2(99, 401)};
    for (const Case& c : cases) {
        shell.viewZoom = c.zoom;
        shell.settings.viewCenter = c.centre;
        Resize(c.w, c.h);
        for (b2Vec2 pixel : pixels) {
            b2Vec2 world = ScreenToWorld(int(pixel.x), int(pixel.y));
            b2Vec2 back = WorldToScreen(world);
            EXPECT_NEAR(back.x, pixel.x, 0.01f) << c.w << "x" << c.h << " zoom " << c.zoom;
            EXPECT_NEAR(back.y, pixel.y, 0.01f) << c.w << "x" << c.h << " zoom " << c.zoom;
        }
        // The view's centre pixel shows the camera centre.
        b2Vec2 middle = ScreenToWorld(shell.tw / 2, shell.th / 2);
        EXPECT_NEAR(middle.x, c.centre.x, 50.0f * c.zoom / shell.th + 1e-4f);
        EXPECT_NEAR(middle.y, c.centre.y, 50.0f * c.zoom / shell.th + 1e-4f);
    }
}

TEST_F(ShellTest, KeyZoomIsClampedButTheWheelIsNot)
{
    for (int i = 0; i < 100; ++i)
        Keyboard('z', 10, 10);
    EXPECT_FLOAT_EQ(shell.viewZoom, 20.0f);
    for (int i = 0; i < 200; ++i)
        Keyboard('x', 10, 10);
    EXPECT_FLOAT_EQ(shell.viewZoom, 0.02f);

    // The wheel goes past both limits; a key then snaps back at once.
    for (int i = 0; i < 10; ++i)
        MouseWheel(0, 1, 10, 10);
    EXPECT_LT(shell.viewZoom, 0.02f);
    Keyboard('x', 10, 10);
    EXPECT_FLOAT_EQ(shell.viewZoom, 0.02f);

    shell.viewZoom = 19.0f;
    for (int i = 0; i < 3; ++i)
        MouseWheel(0, -1, 10, 10);
    EXPECT_GT(shell.viewZoom, 20.0f);
    Keyboard('z', 10, 10);
    EXPECT_FLOAT_EQ(shell.viewZoom, 20.0f);
}

bool Finite(const b2Vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Thousands of wheel clicks either way: the zoom stays finite and non-zero,
// far past the keys' limits, so every window pixel (inside the window or
// far outside it, where a drag can go) is a finite world point of a view that
// still has a width, a Shift-drag launches a bomb Box2D accepts, and the keys
// bring the zoom back.
TEST_F(ShellTest, WheelZoomStaysFiniteAndNonZeroForEveryPixel)
{
    const struct
    {
        const char* name;
        int direction;
    } cases[] = {{"out", -1}, {"in", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SpyScene* spy = InstallSpy();
        for (int i = 0; i < 3000; ++i)
            MouseWheel(0, c.direction, 10, 10);
        ASSERT_TRUE(std::isfinite(shell.viewZoom));
        ASSERT_GT(shell.viewZoom, 0.0f);
        if (c.direction < 0)
            EXPECT_GT(shell.viewZoom, 100.0f * 20.0f);
        else
            EXPECT_LT(shell.viewZoom, 0.02f / 100.0f);

        const int pixels[][2] = {{0, 0}, {shell.tw - 1, shell.th - 1}, {shell.tw / 2, shell.th / 2}, {-100000, 100000}, {100000, -100000}};
        for (const auto& px : pixels)
            EXPECT_TRUE(Finite(ScreenToWorld(px[0], px[1]))) << px[0] << ", " << px[1];
        b2Vec2 lower = ScreenToWorld(0, shell.th), upper = ScreenToWorld(shell.tw, 0);
        EXPECT_LT(lower.x, upper.x);
        EXPECT_LT(lower.y, upper.y);

        // A bomb thrown across the view, and far beyond it.
        MouseWithModifiers(GLUT_LEFT_BUTTON, GLUT_DOWN, 0, 0, GLUT_ACTIVE_SHIFT);
        MouseMotion(-100000, 100000);
        MouseWithModifiers(GLUT_LEFT_BUTTON, GLUT_UP, -100000, 100000, GLUT_ACTIVE_SHIFT);
        ASSERT_NE(spy->m_bomb, nullptr);
        EXPECT_TRUE(Finite(spy->m_bomb->GetPosition()));
        EXPECT_TRUE(Finite(spy->m_bomb->GetLinearVelocity()));
        SimulationLoop();
        EXPECT_TRUE(Finite(spy->m_bomb->GetPosition()));

        // The keys leave the wheel's limit: z at once back to 20 from far
        // out, and by a tenth from far in.
        float wheeled = shell.viewZoom;
        Keyboard('z', 10, 10);
        EXPECT_FLOAT_EQ(shell.viewZoom, c.direction < 0 ? 20.0f : 1.1f * wheeled);
        Keyboard('x', 10, 10);
        EXPECT_GT(shell.viewZoom, 0.0f);
    }
}

TEST_F(ShellTest, WheelZoomsByTenPercent)
{
    MouseWheel(0, 1, 10, 10);
    EXPECT_FLOAT_EQ(shell.viewZoom, 1.0f / 1.1f);
    MouseWheel(0, -1, 10, 10);
    MouseWheel(0, -1, 10, 10);
    EXPECT_FLOAT_EQ(shell.viewZoom, 1.0f / 1.1f * 1.1f * 1.1f);
}

TEST_F(ShellTest, SpecialKeysMoveTheCameraAndHomeResetsIt)
{
    KeyboardSpecial(GLUT_KEY_LEFT, 0, 0);
    EXPECT_EQ(shell.settings.viewCenter, b2Vec2(-0.5f, 20.0f));
    KeyboardSpecial(GLUT_KEY_F1, 0, 0);
    EXPECT_EQ(shell.settings.viewCenter, b2Vec2(-1.0f, 20.0f));
    KeyboardSpecial(GLUT_KEY_RIGHT, 0, 0);
    KeyboardSpecial(GLUT_KEY_UP, 0, 0);
    KeyboardSpecial(GLUT_KEY_UP, 0, 0);
    KeyboardSpecial(GLUT_KEY_DOWN, 0, 0);
    EXPECT_EQ(shell.settings.viewCenter, b2Vec2(-0.5f, 20.5f));
    KeyboardSpecial(GLUT_KEY_F5, 0, 0);
    EXPECT_EQ(shell.settings.viewCenter, b2Vec2(-0.5f, 20.5f));

    shell.viewZoom = 3.0f;
    KeyboardSpecial(GLUT_KEY_HOME, 0, 0);
    EXPECT_EQ(shell.settings.viewCenter, b2Vec2(0.0f, 20.0f));
    EXPECT_EQ(shell.viewZoom, 1.0f);
    // The projection follows at once.
    b2Vec2 middle = ScreenToWorld(shell.tw / 2, shell.th / 2);
    EXPECT_NEAR(middle.y, 20.0f, 0.1f);
}

TEST_F(ShellTest, RightDragKeepsTheGrabbedPointUnderTheCursorAndReachesTheScene)
{
    SpyScene* spy = InstallSpy();
    MouseWithModifiers(GLUT_RIGHT_BUTTON, GLUT_DOWN, 100, 100, 0);
    b2Vec2 grabbed = ScreenToWorld(100, 100);
    EXPECT_TRUE(shell.rMouseDown);
    b2Vec2 heard = ScreenToWorld(160, 130);
    MouseMotion(160, 130);
    b2Vec2 underCursor = ScreenToWorld(160, 130);
    EXPECT_NEAR(underCursor.x, grabbed.x, 1e-4f);
    EXPECT_NEAR(underCursor.y, grabbed.y, 1e-4f);
    EXPECT_EQ(spy->m_mouseWorld, heard) << "the scene hears the motion too";
    MouseWithModifiers(GLUT_RIGHT_BUTTON, GLUT_UP, 160, 130, 0);
    EXPECT_FALSE(shell.rMouseDown);
    b2Vec2 centre = shell.settings.viewCenter;
    MouseMotion(10, 10);
    EXPECT_EQ(shell.settings.viewCenter, centre);
}

TEST(WindowLimit, EachSideIsBroughtWithinTheLimit)
{
    const struct
    {
        int w, h, limitW, limitH, fittedW, fittedH;
    } cases[] = {
        {640, 480, 16384, 16384, 640, 480},       {32767, 32767, 16384, 16384, 16384, 16384},
        {20000, 100, 16384, 8192, 16384, 100},    {100, 9000, 16384, 8192, 100, 8192},
        {16384, 16384, 16384, 16384, 16384, 16384},
    };
    for (const auto& c : cases) {
        WindowSize size, limit;
        size.width = c.w;
        size.height = c.h;
        limit.width = c.limitW;
        limit.height = c.limitH;
        WindowSize fitted = FitWithin(size, limit);
        EXPECT_EQ(fitted.width, c.fittedW) << c.w << " x " << c.h;
        EXPECT_EQ(fitted.height, c.fittedH) << c.w << " x " << c.h;
    }
}

// A size past what the context can draw: the shell does not take it, draws
// no frame until a size within the limit comes, and says so once each time
// a size is reduced.
TEST_F(ShellTest, AWindowPastWhatTheContextDrawsIsReducedAndFramesWait)
{
    SpyScene* spy = InstallSpy();
    const WindowSize limit = DrawableLimit();
    ASSERT_GT(limit.width, 0);
    ASSERT_GT(limit.height, 0);
    const struct
    {
        int w, h;
    } cases[] = {{limit.width + 1, 480}, {640, limit.height + 100}, {limit.width + 7, limit.height + 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        int steps = spy->steps;
        testing::internal::CaptureStderr();
        Resize(c.w, c.h);
        Resize(c.w, c.h); // the window system may report it again
        SimulationLoop();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(shell.windowFits);
        EXPECT_EQ(spy->steps, steps) << "a frame was drawn at a size the context cannot draw";
        EXPECT_EQ(shell.width, 640) << "the shell took the size";
        EXPECT_EQ(shell.height, 480) << "the shell took the size";
        char expected[200];
        snprintf(expected, sizeof(expected),
                 "scenelab: a window of %d x %d is more than this OpenGL can draw; it is made %d x %d\n", c.w, c.h,
                 std::min(c.w, limit.width), std::min(c.h, limit.height));
        EXPECT_EQ(said, expected);

        Resize(640, 480); // the smaller size arrives
        SimulationLoop();
        EXPECT_TRUE(shell.windowFits);
        EXPECT_EQ(spy->steps, steps + 1) << "frames did not come back";
    }
}

TEST_F(ShellTest, SceneMovingTheCameraRefreshesTheProjectionInTheSameFrame)
{
    SpyScene* spy = InstallSpy();
    spy->moveCamera = true;
    SimulationLoop();
    EXPECT_EQ(shell.settings.viewCenter, b2Vec2(1.0f, 20.0f));
    b2Vec2 middle = ScreenToWorld(shell.tw / 2, shell.th / 2);
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // Orthographic: the x translation is -(right + left) / (right - left).
    b2Vec2 lower, upper;
    ViewBounds(&lower, &upper);
    EXPECT_NEAR(projection[12], -(upper.x + lower.x) / (upper.x - lower.x), 1e-5);
    EXPECT_NEAR(middle.x, 1.0f, 0.1f);
}

// Each press of z shows ten percent more of the world, each x ten percent
// less, and the view follows at once.
TEST_F(ShellTest, ZoomKeysStepByTenPercentAndRefreshTheView)
{
    struct Case
    {
        unsigned char key;
        float factor;
    };
    for (const Case& c : {Case{'z', 1.1f}, Case{'x', 0.9f}}) {
        shell.viewZoom = 1.0f;
        Keyboard(c.key, 10, 10);
        EXPECT_FLOAT_EQ(shell.viewZoom, c.factor) << c.key;
        Keyboard(c.key, 10, 10);
        EXPECT_FLOAT_EQ(shell.viewZoom, c.factor * c.factor) << c.key;
        // The projection shows the new height without another event
        // (orthographic: its y scale is 2 / height).
        GLdouble projection[16];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        EXPECT_NEAR(2.0 / projection[5], 50.0 * c.factor * c.factor, 1e-3) << c.key;
    }
}

} // namespace
