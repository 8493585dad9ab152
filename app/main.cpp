// Entry point: the window, the control panel and the frame loop.
#include "app/app.h"
#include "app/document.h"
#include "app/panel.h"
#include "gldraw/gl_target.h"

#include <GL/freeglut.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The value of the last occurrence of a toolkit option such as "-display"
// (null when there is none). Sets *incomplete when the option ends the
// command line without a value, which the toolkit reports itself.
const char* LastOptionValue(int argc, char** argv, const char* option, bool* incomplete)
{
    const char* value = nullptr;
    *incomplete = false;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], option) != 0)
            continue;
        if (i + 1 == argc) {
            *incomplete = true;
            return nullptr;
        }
        value = argv[++i];
    }
    return value;
}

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

// Whether a "-geometry" gives the window both a width and a height. The
// toolkit takes the size from any geometry it is given, and one without a
// size (a position alone) leaves it with whatever its parser did not write.
bool GeometryGivesSize(int argc, char** argv)
{
    bool incomplete;
    const char* geometry = LastOptionValue(argc, argv, "-geometry", &incomplete);
    if (geometry == nullptr)
        return false;
    int x, y;
    unsigned int w, h;
    const int size = WidthValue | HeightValue;
    return (XParseGeometry(geometry, &x, &y, &w, &h) & size) == size;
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

// Removes every "--tour" from the command line, which then goes to the
// windowing toolkit; true when there was one.
bool TakeTourOption(int* argc, char** argv)
{
    bool found = false;
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        if (strcmp(argv[i], "--tour") == 0)
            found = true;
        else
            argv[kept++] = argv[i];
    }
    argv[kept] = nullptr;
    *argc = kept;
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    StartShell();
    bool tour = TakeTourOption(&argc, argv);
    std::string document;
    bool openDocument = TakeDocumentArgument(&argc, argv, &document);

    if (!DisplayOpens(argc, argv))
        return 1;

    // The default size comes before the toolkit reads its options, so that
    // -geometry can override it; a -geometry without a size (a position
    // alone) leaves the toolkit with an undefined size, and the default
    // stands again then.
    const bool sizeGiven = GeometryGivesSize(argc, argv);
    glutInitWindowSize(width, height);
    glutInit(&argc, argv);
    if (!sizeGiven)
        glutInitWindowSize(width, height);
    // The depth buffer keeps the drawing order of batched primitives.
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    char title[64];
    snprintf(title, sizeof(title), "Box2D Version %d.%d.%d", b2_version.major, b2_version.minor,
             b2_version.revision);
    mainWindow = glutCreateWindow(title);
    InstallGlDrawTarget();

    glutDisplayFunc(SimulationLoop);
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
    glutMainLoop();
    return 0;
}
