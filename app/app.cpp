#include "app/app.h"

#include "app/document.h"
#include "app/panel.h"
#include "gldraw/gl_target.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <chrono>
#include <cstdlib>

Settings settings;
float settingsHz = 60.0f;
float viewZoom = 1.0f;
int width = 640, height = 480;
int tx = 0, ty = 0, tw = 0, th = 0;
int mainWindow = 0;
int testCount = 0;
int testIndex = 0;
int testSelection = 0;
TestEntry* entry = nullptr;
Test* test = nullptr;
bool rMouseDown = false;
b2Vec2 lastp;
FrameStats frameStats;

namespace {

const b2Vec2 kHomeCenter(0.0f, 20.0f);
const float kMaxKeyZoom = 20.0f;
const float kMinKeyZoom = 0.02f;
// The wheel goes far past the keys' limits, but not without end: 930 clicks
// out the zoom overflows to infinity (every screen point then maps to NaN),
// and some 1 080 clicks in it sinks to the smallest float, a view without
// width that z cannot multiply away. Within these limits every window pixel
// maps to a finite world point and the view keeps a width.
const float kMaxWheelZoom = 1e4f;
const float kMinWheelZoom = 1e-4f;
const unsigned char k_tab = '\t';

using Clock = std::chrono::steady_clock;
bool frameStarted = false;
Clock::time_point lastFrameStart;

struct Tour
{
    bool running = false;
    int row = 0;
    int framesPerScene = 0;
    int framesLeft = 0;
};
Tour tour;

void ReplaceScene()
{
    delete test;
    entry = RowEntry(testIndex);
    test = entry->factory();
}

void ResetCamera()
{
    viewZoom = 1.0f;
    settings.viewCenter = kHomeCenter;
}

void Quit(int status)
{
    glutLeaveMainLoop();
    exit(status);
}

float Milliseconds(Clock::duration duration) { return std::chrono::duration<float, std::milli>(duration).count(); }

// Counts the frames of the tour's scene once it runs, and moves on to the
// next row when they are done (the switch comes at the end of the frame).
void AdvanceTour()
{
    if (!tour.running || testIndex != tour.row || --tour.framesLeft > 0)
        return;
    if (tour.row == testCount - 1) {
        tour.running = false;
        return;
    }
    ++tour.row;
    testSelection = tour.row;
    tour.framesLeft = tour.framesPerScene;
}

} // namespace

void StartShell()
{
    testCount = SceneCount();

    testIndex = b2Clamp(testIndex, 0, testCount - 1);
    testSelection = testIndex;
    entry = g_testEntries + testIndex;
    test = entry->factory();
}

void ViewBounds(b2Vec2* lower, b2Vec2* upper)
{
    float ratio = th > 0 ? float(tw) / float(th) : 1.0f;
    b2Vec2 extents(ratio * 25.0f, 25.0f);
    extents *= viewZoom;
    *lower = settings.viewCenter - extents;
    *upper = settings.viewCenter + extents;
}

void RefreshProjection()
{
    PanelViewportArea(width, height, &tx, &ty, &tw, &th);
    glViewport(tx, ty, tw, th);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    b2Vec2 lower, upper;
    ViewBounds(&lower, &upper);
    gluOrtho2D(lower.x, upper.x, lower.y, upper.y);
}

b2Vec2 ScreenToWorld(int x, int y)
{
    if (tw <= 0 || th <= 0)
        return settings.viewCenter; // no viewport yet
    float u = x / float(tw);
    float v = (th - float(y)) / float(th);

    b2Vec2 lower, upper;
    ViewBounds(&lower, &upper);

    b2Vec2 p;
    p.x = (1.0f - u) * lower.x + u * upper.x;
    p.y = (1.0f - v) * lower.y + v * upper.y;
    return p;
}

void Resize(int w, int h)
{
    width = w;
    height = h;
    SetScreenTextWindowSize(w, h);
    RefreshProjection();
}

void SimulationLoop()
{
    Clock::time_point frameStart = Clock::now();
    if (frameStarted)
        frameStats.frame.Add(Milliseconds(frameStart - lastFrameStart));
    frameStarted = true;
    lastFrameStart = frameStart;

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    settings.hz = settingsHz;

    b2Vec2 oldCenter = settings.viewCenter;
    Clock::time_point stepStart = Clock::now();
    StepSceneFrame(test, &settings);
    frameStats.step.Add(Milliseconds(Clock::now() - stepStart));
    if (oldCenter.x != settings.viewCenter.x || oldCenter.y != settings.viewCenter.y)
        RefreshProjection();

    test->DrawTitle(5, 15, entry->name);
    PanelDraw();

    glutSwapBuffers();

    AdvanceTour();
    SwitchSceneIfSelected();
}

void StartTour(int framesPerScene)
{
    tour.running = true;
    tour.row = 0;
    tour.framesPerScene = b2Max(framesPerScene, 1);
    tour.framesLeft = tour.framesPerScene;
    testSelection = 0;
    settings.pause = 0;
}

void StopTour() { tour.running = false; }

bool TourRunning() { return tour.running; }

int TourRow() { return tour.row; }

void SwitchSceneIfSelected()
{
    // A document asked for replaces the document row's scene even when that
    // row runs already.
    bool document = TakeRequestedDocument();
    if (document)
        testSelection = RowCount() - 1;
    if (!document && testSelection == testIndex)
        return;
    testIndex = testSelection;
    ReplaceScene();
    ResetCamera();
    RefreshProjection();
}

void Timer(int)
{
    glutSetWindow(mainWindow);
    glutPostRedisplay();
    glutTimerFunc(16, Timer, 0);
}

// Only the panel uses the modifier state, and freeglut knows it only inside
// an input callback: it is read just for the keys the panel may take.
void Keyboard(unsigned char key, int x, int y)
{
    KeyboardWithModifiers(key, x, y, PanelNeedsModifiers(key) ? glutGetModifiers() : 0);
}

void KeyboardWithModifiers(unsigned char key, int, int, int modifiers)
{
    if (tour.running) {
        StopTour();
        return;
    }
    if (PanelKeyboard(key, modifiers))
        return;

    switch (key) {
    case 27:
        Quit(0);
        break;
    case 'z':
        viewZoom = b2Min(1.1f * viewZoom, kMaxKeyZoom);
        RefreshProjection();
        break;
    case 'x':
        viewZoom = b2Max(0.9f * viewZoom, kMinKeyZoom);
        RefreshProjection();
        break;
    case 'r':
        ReplaceScene();
        break;
    case ' ':
        if (test)
            test->LaunchBomb();
        break;
    case 'p':
        settings.pause = !settings.pause;
        break;
    case '[':
        --testSelection;
        if (testSelection < 0)
            testSelection = RowCount() - 1;
        break;
    case ']':
        ++testSelection;
        if (testSelection == RowCount())
            testSelection = 0;
        break;
    case k_tab:
        SetPanelShown(!PanelShown());
        RefreshProjection();
        break;
    default:
        if (test)
            test->Keyboard(key);
    }
}

void KeyboardSpecial(int key, int x, int y)
{
    KeyboardSpecialWithModifiers(key, x, y, PanelEditingField() ? glutGetModifiers() : 0);
}

void KeyboardSpecialWithModifiers(int key, int, int, int modifiers)
{
    if (tour.running) {
        StopTour();
        return;
    }
    if (PanelSpecial(key, modifiers))
        return;

    switch (key) {
    case GLUT_KEY_LEFT:
    case GLUT_KEY_F1:
        settings.viewCenter.x -= 0.5f;
        break;
    case GLUT_KEY_RIGHT:
        settings.viewCenter.x += 0.5f;
        break;
    case GLUT_KEY_DOWN:
        settings.viewCenter.y -= 0.5f;
        break;
    case GLUT_KEY_UP:
        settings.viewCenter.y += 0.5f;
        break;
    case GLUT_KEY_HOME:
        ResetCamera();
        break;
    default:
        return;
    }
    RefreshProjection();
}

void KeyboardUp(unsigned char key, int, int)
{
    if (PanelKeyboardUp(key))
        return;
    if (test)
        test->KeyboardUp(key);
}

void Mouse(int button, int state, int x, int y)
{
    MouseWithModifiers(button, state, x, y, glutGetModifiers());
}

void MouseWithModifiers(int button, int state, int x, int y, int modifiers)
{
    if (tour.running && state == GLUT_DOWN) {
        StopTour();
        return;
    }
    if (PanelMouse(button, state, x, y, modifiers))
        return;

    if (button == GLUT_LEFT_BUTTON) {
        b2Vec2 p = ScreenToWorld(x, y);
        if (state == GLUT_DOWN) {
            if (modifiers == GLUT_ACTIVE_SHIFT)
                test->ShiftMouseDown(p);
            else
                test->MouseDown(p);
        } else if (state == GLUT_UP) {
            test->MouseUp(p);
        }
    } else if (button == GLUT_RIGHT_BUTTON) {
        if (state == GLUT_DOWN) {
            lastp = ScreenToWorld(x, y);
            rMouseDown = true;
        } else if (state == GLUT_UP) {
            rMouseDown = false;
        }
    }
}

void MouseMotion(int x, int y)
{
    if (PanelMotion(x, y))
        return;

    b2Vec2 p = ScreenToWorld(x, y);
    test->MouseMove(p);

    if (rMouseDown) {
        b2Vec2 diff = p - lastp;
        settings.viewCenter -= diff;
        RefreshProjection();
        lastp = ScreenToWorld(x, y);
    }
}

void MouseWheel(int wheel, int direction, int x, int y)
{
    if (PanelWheel(wheel, direction, x, y))
        return;

    if (direction > 0)
        viewZoom = b2Max(viewZoom / 1.1f, kMinWheelZoom);
    else
        viewZoom = b2Min(viewZoom * 1.1f, kMaxWheelZoom);
    RefreshProjection();
}

void Pause(int)
{
    settings.pause = !settings.pause;
}

void SingleStep(int)
{
    settings.pause = 1;
    settings.singleStep = 1;
}

void Restart(int)
{
    ReplaceScene();
    RefreshProjection();
}

void Exit(int code)
{
    Quit(code);
}
