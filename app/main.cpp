// Entry point: the window, the control panel and the frame loop.
#include "app/app.h"
#include "app/command_line.h"
#include "app/panel.h"
#include "app/scene_rows.h"
#include "app/shell_session.h"
#include "gldraw/gl_target.h"

#include <GL/freeglut.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The display the windowing toolkit will open: the last "-display", else
// DISPLAY (null when neither names one).
const char* ChosenDisplay(int argc, char** argv, bool* incomplete)
{
    const char* name = LastOptionValue(argc, argv, "-display", incomplete);
    if (*incomplete)
        return nullptr;
    if (name == nullptr)
        name = getenv("DISPLAY");
    return name != nullptr && *name != '\0' ? name : nullptr;
}

// The window size a "-geometry" asks for; false when it gives none (no
// geometry, or a position alone).
bool AskedWindowSize(int argc, char** argv, int* w, int* h)
{
    bool incomplete;
    const char* geometry = LastOptionValue(argc, argv, "-geometry", &incomplete);
    if (geometry == nullptr)
        return false;
    int x, y;
    unsigned int width, height;
    const int size = WidthValue | HeightValue;
    if ((XParseGeometry(geometry, &x, &y, &width, &height) & size) != size)
        return false;
    *w = int(width);
    *h = int(height);
    return true;
}

// Says in one line why there is no window, when the toolkit could not open
// its display either; true when the display opens.
bool DisplayOpens(int argc, char** argv)
{
    bool incomplete;
    const char* name = ChosenDisplay(argc, argv, &incomplete);
    if (incomplete)
        return true;
    if (name != nullptr) {
        Display* display = XOpenDisplay(name);
        if (display != nullptr) {
            XCloseDisplay(display);
            return true;
        }
        fprintf(stderr, "scenelab: cannot open the X display '%s'; run it inside an X session or under Xvfb, "
                        "for example: xvfb-run ./run\n", name);
        return false;
    }
    fprintf(stderr, "scenelab: no X display (DISPLAY is not set and no -display was given); run it inside an "
                    "X session or under Xvfb, for example: xvfb-run ./run\n");
    return false;
}

// Says in one line what of the command line cannot be used (once the
// toolkit has taken its own options): an argument that nothing took, or a
// document that does not open. True when all of it can.
bool CommandLineTaken(int argc, char** argv, const std::string* document)
{
    std::string problem = LeftoverArgument(argc, argv);
    if (problem.empty() && document)
        problem = DocumentProblem(*document);
    if (problem.empty())
        return true;
    fprintf(stderr, "scenelab: %s\n", problem.c_str());
    return false;
}

// --record and --replay with a document: a recording names the scenes of
// the list only, and a replay plays those of its recording.
std::string DocumentWithSession(bool openDocument, const std::string& record, const std::string& replay)
{
    if (openDocument && !record.empty())
        return "a world document is not recorded: --record goes without a document";
    if (openDocument && !replay.empty())
        return "a replay plays the scenes of its recording: --replay goes without a document";
    return std::string();
}

// The recording to replay is read, or the file to record to is made: false,
// after one line that says why, when that cannot be.
bool SessionStarts(const std::string& record, const std::string& replay)
{
    std::string problem;
    bool started = (replay.empty() || ReplayFromCommandLine(replay, &problem)) &&
                   (record.empty() || RecordFromCommandLine(record, &problem));
    if (!started)
        fprintf(stderr, "scenelab: %s\n", problem.c_str());
    return started;
}

} // namespace

int main(int argc, char** argv)
{
    StartShell();
    bool tour = TakeTourOption(&argc, argv);
    std::string record, replay, problem;
    const bool sessionOptions = TakeSessionOptions(&argc, argv, &record, &replay, &problem);
    std::string document;
    bool openDocument = TakeDocumentArgument(&argc, argv, &document);
    if (sessionOptions)
        problem = DocumentWithSession(openDocument, record, replay);
    if (!problem.empty()) {
        fprintf(stderr, "scenelab: %s\n", problem.c_str());
        return 2;
    }

    if (!DisplayOpens(argc, argv))
        return 1;

    // The window is made at the default size, whatever -geometry says, and
    // given the size asked for once its context tells how large a window it
    // can draw: made larger than that, the driver's buffers are past it too,
    // and a smaller size later does not mend them. (The toolkit takes a size
    // from any geometry, and one without a size, a position alone, leaves it
    // with whatever its parser did not write.) -geometry's position stands.
    int askedWidth = shell.width, askedHeight = shell.height;
    const bool sizeAsked = AskedWindowSize(argc, argv, &askedWidth, &askedHeight);
    glutInit(&argc, argv);
    glutInitWindowSize(shell.width, shell.height);
    if (!CommandLineTaken(argc, argv, openDocument ? &document : nullptr)) {
        glutExit();
        return 2;
    }
    if (!SessionStarts(record, replay)) {
        glutExit();
        return 1;
    }
    // The depth buffer keeps the drawing order of batched primitives.
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    char title[64];
    snprintf(title, sizeof(title), "Box2D Version %d.%d.%d", b2_version.major, b2_version.minor,
             b2_version.revision);
    shell.mainWindow = glutCreateWindow(title);
    if (sizeAsked && FitWindow(askedWidth, askedHeight))
        glutReshapeWindow(askedWidth, askedHeight);
    InstallGlDrawTarget();

    glutDisplayFunc(SimulationLoop);
    glutCloseFunc(WindowClosed);
    glutReshapeFunc(Resize);
    glutKeyboardFunc(Keyboard);
    glutSpecialFunc(KeyboardSpecial);
    glutMouseFunc(Mouse);
    glutMouseWheelFunc(MouseWheel);
    glutMotionFunc(MouseMotion);
    glutKeyboardUpFunc(KeyboardUp);
    // The panel alone hears special-key releases and motion without a button.
    glutSpecialUpFunc(PanelSpecialUp);
    glutPassiveMotionFunc(PanelPassiveMotion);

    PanelInit();
    if (openDocument) {
        OpenDocument(document);
        SwitchSceneIfSelected();
    }
    if (tour)
        StartTour();
    glutTimerFunc(16, Timer, 0);
    // Esc, Quit and a window closed by the window manager all end the loop;
    // the toolkit then closes the window and the display before it returns.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    glutMainLoop();
    if (!FinishRecording(&problem)) {
        fprintf(stderr, "scenelab: %s\n", problem.c_str());
        return 1;
    }
    return shell.exitStatus;
}
