// Test main for suites that draw: opens one GLUT window so that every test
// has a current OpenGL context and GLUT's bitmap fonts.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (!getenv("DISPLAY")) {
        fprintf(stderr, "These tests need an X display; run them through ./test, which starts Xvfb.\n");
        return 1;
    }
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowSize(640, 480);
    glutCreateWindow("tests");
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    return RUN_ALL_TESTS();
}
