#include "gldraw/window_image.h"

#include <GL/gl.h>

#include <initializer_list>

namespace {

// Texture sides are powers of two, which every OpenGL version takes.
int PowerOfTwoAtLeast(int n)
{
    int side = 1;
    while (side < n)
        side *= 2;
    return side;
}

} // namespace

WindowImage::~WindowImage()
{
    // The texture goes with the context; one still current takes it back now.
    if (m_texture != 0)
        glDeleteTextures(1, &m_texture);
}

void WindowImage::Keep(const WindowRect& rect)
{
    m_kept = false;
    if (rect.width <= 0 || rect.height <= 0)
        return;
    glPushAttrib(GL_TEXTURE_BIT | GL_PIXEL_MODE_BIT);
    if (m_texture == 0)
        glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    const int width = PowerOfTwoAtLeast(rect.width), height = PowerOfTwoAtLeast(rect.height);
    if (width != m_textureWidth || height != m_textureHeight) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        m_textureWidth = width;
        m_textureHeight = height;
    }
    glReadBuffer(GL_BACK);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, rect.x, rect.y, rect.width, rect.height);
    glPopAttrib();
    m_rect = rect;
    m_kept = glGetError() == GL_NO_ERROR;
}

// Texel (i, j) lands on pixel (x + i, y + j): pixel centres fall on texel
// centres, and the nearest texel is the one.
bool WindowImage::Draw(const WindowRect& rect, int windowWidth, int windowHeight) const
{
    if (!m_kept || !(rect == m_rect) || windowWidth <= 0 || windowHeight <= 0)
        return false;
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_VIEWPORT_BIT | GL_TRANSFORM_BIT | GL_CURRENT_BIT);
    for (GLenum state : {GL_BLEND, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_ALPHA_TEST, GL_CULL_FACE, GL_LIGHTING,
                         GL_STENCIL_TEST, GL_FOG, GL_COLOR_LOGIC_OP})
        glDisable(state);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glViewport(0, 0, windowWidth, windowHeight);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, windowWidth, 0, windowHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    const float s = float(rect.width) / float(m_textureWidth), t = float(rect.height) / float(m_textureHeight);
    const float x0 = float(rect.x), y0 = float(rect.y);
    const float x1 = float(rect.x + rect.width), y1 = float(rect.y + rect.height);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x0, y0);
    glTexCoord2f(s, 0.0f);
    glVertex2f(x1, y0);
    glTexCoord2f(s, t);
    glVertex2f(x1, y1);
    glTexCoord2f(0.0f, t);
    glVertex2f(x0, y1);
    glEnd();

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib(); // the matrix mode too
    return true;
}
