// Entry point: the window, the control panel and the frame loop.
#include "app/app.h"
#include "app/panel.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    StartShell();

    if (getenv("DISPLAY") == nullptr || *getenv("DISPLAY") == '\0') {
        fprintf(stderr, "scenelab: no X display (DISPLAY is not set); run it inside an X session or under Xvfb, "
                        "for example: xvfb-run ./run\n");
        return 1;
    }

    glutInit(&argc, argv);
    // The depth buffer keeps the drawing order of batched primitives.
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(width, height);
    char title[64];
    snprintf(title, sizeof(title), "Box2D Version %d.%d.%d", b2_version.major, b2_version.minor,
             b2_version.revision);
    mainWindow = glutCreateWindow(title);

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
    glutTimerFunc(16, Timer, 0);
    glutMainLoop();
    return 0;
}
