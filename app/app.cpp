#include "app/app.h"

#include "app/panel.h"
#include "app/scene_rows.h"
#include "app/shell_session.h"
#include "app/window_limit.h"
#include "gldraw/gl_features.h"
#include "gldraw/gl_target.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

const b2Vec2 k_homeCenter(0.0f, 20.0f);
const float k_maxKeyZoom = 20.0f;
const float k_minKeyZoom = 0.02f;
// The wheel goes far past the keys' limits, but not without end: 930 clicks
// out the zoom overflows to infinity (every screen point then maps to NaN),
// and some 1 080 clicks in it sinks to the smallest float, a view without
// width that z cannot multiply away. Within these limits every window pixel
// maps to a finite world point and the view keeps a width.
const float k_maxWheelZoom = 1e4f;
const float k_minWheelZoom = 1e-4f;
const unsigned char k_tab = '\t';
// Going back plays the frames before the one gone to for this long in a
// redraw, and the rest in the next ones.
const float k_seekBudgetMilliseconds = 12.0f;

using Clock = std::chrono::steady_clock;
bool frameStarted = false;
Clock::time_point lastFrameStart;

// The running scene made again (r, the Restart button), through the
// session, which keeps the restart.
void RestartScene()
{
    shell.session->Restart();
    SyncSceneSlot();
}

void ResetCamera()
{
    shell.viewZoom = 1.0f;
    shell.settings.viewCenter = k_homeCenter;
}

// The main loop ends after this event, and main returns the status once the
// toolkit has closed the window and the display: exiting here, the
// toolkit's exit handler would close them after the graphics driver's own
// exit handlers have run.
void Quit(int status)
{
    shell.quitting = true;
    shell.exitStatus = status;
    glutLeaveMainLoop();
}

float Milliseconds(Clock::duration duration) { return std::chrono::duration<float, std::milli>(duration).count(); }

// Counts the frames of the tour's scene once it runs, and moves on to the
// next row when they are done (the switch comes at the end of the frame).
void AdvanceTour()
{
    if (!shell.tour.running || shell.testIndex != shell.tour.row || --shell.tour.framesLeft > 0)
        return;
    if (shell.tour.row == shell.testCount - 1) {
        shell.tour.running = false;
        return;
    }
    ++shell.tour.row;
    shell.testSelection = shell.tour.row;
    shell.tour.framesLeft = shell.tour.framesPerScene;
}

// The one place where what the panel asked for in this frame happens.
void ApplyPanelRequests()
{
    PanelRequests asked = shell.requests;
    shell.requests = PanelRequests();
    if (asked.refreshView)
        RefreshProjection();
    if (asked.togglePause)
        Pause(0);
    if (asked.singleStep)
        SingleStep(0);
    if (asked.restart)
        Restart(0);
    if (asked.startTour)
        StartTour();
    if (asked.toggleRecording)
        ToggleRecording();
    if (!asked.replayPath.empty()) {
        ReplayFromPanel(asked.replayPath);
        ResetCamera();
        RefreshProjection();
    }
    if (asked.stopReplay)
        StopReplay();
    if (asked.goToFrame >= 0)
        GoToFrame(asked.goToFrame);
    if (asked.quit)
        Exit(0);
}

} // namespace

void StartShell()
{
    LimitSoftwareRasterizerThreads(std::thread::hardware_concurrency());
    shell.testCount = SceneCount();

    shell.testIndex = b2Clamp(shell.testIndex, 0, shell.testCount - 1);
    shell.testSelection = shell.testIndex;
    StartSession(ListedRows());
}

void ViewBounds(b2Vec2* lower, b2Vec2* upper)
{
    float ratio = shell.th > 0 ? float(shell.tw) / float(shell.th) : 1.0f;
    b2Vec2 extents(ratio * 25.0f, 25.0f);
    extents *= shell.viewZoom;
    *lower = shell.settings.viewCenter - extents;
    *upper = shell.settings.viewCenter + extents;
}

void RefreshProjection()
{
    PanelViewportArea(shell.width, shell.height, &shell.tx, &shell.ty, &shell.tw, &shell.th);
    glViewport(shell.tx, shell.ty, shell.tw, shell.th);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    b2Vec2 lower, upper;
    ViewBounds(&lower, &upper);
    gluOrtho2D(lower.x, upper.x, lower.y, upper.y);
}

b2Vec2 ScreenToWorld(int x, int y)
{
    if (shell.tw <= 0 || shell.th <= 0)
        return shell.settings.viewCenter; // no viewport yet
    float u = x / float(shell.tw);
    float v = (shell.th - float(y)) / float(shell.th);

    b2Vec2 lower, upper;
    ViewBounds(&lower, &upper);

    b2Vec2 p;
    p.x = (1.0f - u) * lower.x + u * upper.x;
    p.y = (1.0f - v) * lower.y + v * upper.y;
    return p;
}

bool FitWindow(int w, int h)
{
    WindowSize asked;
    asked.width = w;
    asked.height = h;
    WindowSize fitted = FitWithin(asked, DrawableLimit());
    // The line comes once for each time a size is reduced: the window
    // system may report the large size again before the smaller one arrives.
    static WindowSize refused;
    shell.windowFits = fitted.width == w && fitted.height == h;
    if (shell.windowFits) {
        refused = WindowSize();
        return true;
    }
    if (refused.width != w || refused.height != h)
        fprintf(stderr, "scenelab: a window of %d x %d is more than this OpenGL can draw; it is made %d x %d\n", w,
                h, fitted.width, fitted.height);
    refused = asked;
    glutReshapeWindow(fitted.width, fitted.height);
    return false;
}

void Resize(int w, int h)
{
    if (!FitWindow(w, h))
        return;
    shell.width = w;
    shell.height = h;
    SetScreenTextWindowSize(w, h);
    RefreshProjection();
}

void SimulationLoop()
{
    if (!shell.windowFits)
        return; // until the window has a size the context can draw
    Clock::time_point frameStart = Clock::now();
    if (frameStarted)
        shell.frameStats.frame.Add(Milliseconds(frameStart - lastFrameStart));
    frameStarted = true;
    lastFrameStart = frameStart;

    // The depth buffer is the drawing batch's, which clears it when it needs it.
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    shell.settings.hz = shell.settingsHz;

    b2Vec2 oldCenter = shell.settings.viewCenter;
    Clock::time_point stepStart = Clock::now();
    shell.session->Frame(&shell.settings, k_seekBudgetMilliseconds);
    SyncSceneSlot();
    // Replaying or looking back, the settings are those of the frame shown,
    // and the Hertz field shows them too.
    if (shell.session->Mode() != SessionMode::Live)
        shell.settingsHz = shell.settings.hz;
    shell.frameStats.step.Add(Milliseconds(Clock::now() - stepStart));
    if (oldCenter.x != shell.settings.viewCenter.x || oldCenter.y != shell.settings.viewCenter.y)
        RefreshProjection();

    shell.test->DrawTitle(5, 15, shell.entry->name);
    PanelDraw();

    glutSwapBuffers();

    ApplyPanelRequests();
    AdvanceTour();
    SwitchSceneIfSelected();
}

void StartTour(int framesPerScene)
{
    if (!shell.session->TakesSceneInput())
        return; // the scenes of a replay are the recording's
    shell.tour.running = true;
    shell.tour.row = 0;
    shell.tour.framesPerScene = b2Max(framesPerScene, 1);
    shell.tour.framesLeft = shell.tour.framesPerScene;
    shell.testSelection = 0;
    shell.settings.pause = 0;
}

void StopTour() { shell.tour.running = false; }

bool TourRunning() { return shell.tour.running; }

void SwitchSceneIfSelected()
{
    // While a recording is replayed its scenes run, and the list shows
    // them; a document asked for waits until the replay stops.
    if (!shell.session->TakesSceneInput()) {
        shell.testSelection = shell.testIndex;
        return;
    }
    // A document asked for replaces the document row's scene even when that
    // row runs already.
    bool document = TakeRequestedDocument();
    if (document)
        shell.testSelection = RowCount() - 1;
    if (!document && shell.testSelection == shell.testIndex)
        return;
    shell.session->SwitchScene(shell.testSelection);
    SyncSceneSlot();
    const std::string said = shell.session->TakeMessage();
    if (!said.empty())
        shell.sessionMessage = said;
    ResetCamera();
    RefreshProjection();
}

void Timer(int)
{
    // The window manager's close destroys the window before the main loop
    // returns, and a pending timer may still come: it has nothing to redraw.
    if (shell.mainWindow == 0)
        return;
    glutSetWindow(shell.mainWindow);
    glutPostRedisplay();
    glutTimerFunc(16, Timer, 0);
}

void WindowClosed() { shell.mainWindow = 0; }

// Only the panel uses the modifier state, and freeglut knows it only inside
// an input callback: it is read just for the keys the panel may take.
void Keyboard(unsigned char key, int x, int y)
{
    KeyboardWithModifiers(key, x, y, PanelNeedsModifiers(key) ? glutGetModifiers() : 0);
}

void KeyboardWithModifiers(unsigned char key, int, int, int modifiers)
{
    if (shell.tour.running) {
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
        shell.viewZoom = b2Min(1.1f * shell.viewZoom, k_maxKeyZoom);
        RefreshProjection();
        break;
    case 'x':
        shell.viewZoom = b2Max(0.9f * shell.viewZoom, k_minKeyZoom);
        RefreshProjection();
        break;
    case 'r':
        RestartScene();
        break;
    case ' ':
        shell.session->LaunchBomb();
        break;
    case 'p':
        shell.settings.pause = !shell.settings.pause;
        break;
    case '[':
        --shell.testSelection;
        if (shell.testSelection < 0)
            shell.testSelection = RowCount() - 1;
        break;
    case ']':
        ++shell.testSelection;
        if (shell.testSelection == RowCount())
            shell.testSelection = 0;
        break;
    case k_tab:
        SetPanelShown(!PanelShown());
        RefreshProjection();
        break;
    default:
        shell.session->Keyboard(key);
    }
}

void KeyboardSpecial(int key, int x, int y)
{
    KeyboardSpecialWithModifiers(key, x, y, PanelEditingField() ? glutGetModifiers() : 0);
}

void KeyboardSpecialWithModifiers(int key, int, int, int modifiers)
{
    if (shell.tour.running) {
        StopTour();
        return;
    }
    if (PanelSpecial(key, modifiers))
        return;

    switch (key) {
    case GLUT_KEY_LEFT:
    case GLUT_KEY_F1:
        shell.settings.viewCenter.x -= 0.5f;
        break;
    case GLUT_KEY_RIGHT:
        shell.settings.viewCenter.x += 0.5f;
        break;
    case GLUT_KEY_DOWN:
        shell.settings.viewCenter.y -= 0.5f;
        break;
    case GLUT_KEY_UP:
        shell.settings.viewCenter.y += 0.5f;
        break;
    case GLUT_KEY_HOME:
        ResetCamera();
        break;
    case GLUT_KEY_PAGE_UP:
        shell.session->StepBack(&shell.settings);
        SyncSceneSlot();
        return;
    case GLUT_KEY_PAGE_DOWN:
        shell.session->StepForward(&shell.settings);
        SyncSceneSlot();
        return;
    default:
        return;
    }
    RefreshProjection();
}

void KeyboardUp(unsigned char key, int, int)
{
    if (PanelKeyboardUp(key))
        return;
    shell.session->KeyboardUp(key);
}

void Mouse(int button, int state, int x, int y)
{
    MouseWithModifiers(button, state, x, y, glutGetModifiers());
}

void MouseWithModifiers(int button, int state, int x, int y, int modifiers)
{
    if (shell.tour.running && state == GLUT_DOWN) {
        StopTour();
        return;
    }
    if (PanelMouse(button, state, x, y, modifiers))
        return;

    if (button == GLUT_LEFT_BUTTON) {
        b2Vec2 p = ScreenToWorld(x, y);
        if (state == GLUT_DOWN) {
            if (modifiers == GLUT_ACTIVE_SHIFT)
                shell.session->ShiftMouseDown(p);
            else
                shell.session->MouseDown(p);
        } else if (state == GLUT_UP) {
            shell.session->MouseUp(p);
        }
    } else if (button == GLUT_RIGHT_BUTTON) {
        if (state == GLUT_DOWN) {
            shell.lastp = ScreenToWorld(x, y);
            shell.rMouseDown = true;
        } else if (state == GLUT_UP) {
            shell.rMouseDown = false;
        }
    }
}

void MouseMotion(int x, int y)
{
    if (PanelMotion(x, y))
        return;

    b2Vec2 p = ScreenToWorld(x, y);
    shell.session->MouseMove(p);

    if (shell.rMouseDown) {
        b2Vec2 diff = p - shell.lastp;
        shell.settings.viewCenter -= diff;
        RefreshProjection();
        shell.lastp = ScreenToWorld(x, y);
    }
}

void MouseWheel(int wheel, int direction, int x, int y)
{
    if (PanelWheel(wheel, direction, x, y))
        return;

    if (direction > 0)
        shell.viewZoom = b2Max(shell.viewZoom / 1.1f, k_minWheelZoom);
    else
        shell.viewZoom = b2Min(shell.viewZoom * 1.1f, k_maxWheelZoom);
    RefreshProjection();
}

void Pause(int)
{
    shell.settings.pause = !shell.settings.pause;
}

void SingleStep(int)
{
    shell.settings.pause = 1;
    shell.settings.singleStep = 1;
}

void Restart(int)
{
    RestartScene();
    RefreshProjection();
}

void Exit(int code)
{
    Quit(code);
}
