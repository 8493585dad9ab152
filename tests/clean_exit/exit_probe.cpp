// One frame's drawing left unswapped when the tests end, as a test that
// steps a scene once leaves it: shapes, then bitmap text, which the driver
// keeps queued until the buffer is flushed. The binary must exit with 0.
#include <GL/freeglut.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

namespace {

void Square(GLenum mode)
{
    glBegin(mode);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(0.5f, 0.0f);
    glVertex2f(0.5f, 0.5f);
    glVertex2f(0.0f, 0.5f);
    glEnd();
}

void Text(int x, int y, const char* text)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT), 0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor3f(0.9f, 0.6f, 0.6f);
    glRasterPos2i(x, y);
    for (const char* c = text; *c; ++c)
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, *c);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

TEST(ExitProbe, LeavesAFrameUnswapped)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.5f, 0.9f, 0.5f, 0.5f);
    Square(GL_TRIANGLE_FAN);
    glDisable(GL_BLEND);
    glColor4f(0.5f, 0.9f, 0.5f, 1.0f);
    Square(GL_LINE_LOOP);
    Text(5, 15, "Probe");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
