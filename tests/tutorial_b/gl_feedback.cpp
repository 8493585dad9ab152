/*
 * Turns one frame's OpenGL output into a list of primitives that tests can search. CaptureFrame
 * sets a fixed projection, runs the frame in feedback mode, then walks the recorded floats token
 * by token and maps window coordinates back to world ones. Select filters that list by kind and by
 * HasColor. A current OpenGL context is needed, and the projection set here stays in place
 * afterwards.
 */
#include "tests/tutorial_b/gl_feedback.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// World box mapped onto the viewport: wide enough for long predicted paths,
// and at under one unit per pixel of the test window a window coordinate
// still carries only about 4e-5 world units of rounding.
const float kLeft = -200.0f, kRight = 200.0f, kBottom = -200.0f, kTop = 200.0f;
const int kFloatsPerVertex = 7; // GL_3D_COLOR: x, y, z, r, g, b, a

} // namespace

bool HasColor(const FeedbackVertex& vertex, float r, float g, float b, float a)
{
    const float tolerance = 1e-3f;
    const b2Color& c = vertex.color;
    return std::fabs(c.r - r) < tolerance && std::fabs(c.g - g) < tolerance && std::fabs(c.b - b) < tolerance &&
           std::fabs(c.a - a) < tolerance;
}

std::vector<FeedbackPrimitive> CaptureFrame(Test* test, Settings& settings, DrawLog* log)
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(kLeft, kRight, kBottom, kTop);
    glMatrixMode(GL_MODELVIEW);

    // Shared by all calls and overwritten by each, which is why the results are copied out into
    // primitives.
    static std::vector<GLfloat> buffer(1 << 20);
    // OpenGL wants the buffer named before feedback mode is entered.
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    RunFrame(test, settings, log);
    // Leaving feedback mode returns the number of floats written, or a negative number on
    // overflow. The loop below then does not run and the result is empty.
    const GLint count = glRenderMode(GL_RENDER);
    EXPECT_GE(count, 0) << "feedback buffer overflow";

    auto readVertex = [&](GLint& i) {
        FeedbackVertex v;
        const float wx = buffer[i], wy = buffer[i + 1];
        // Undoes the projection: in a viewport 800 wide starting at 0, window x 600 gives -200 +
        // 600 / 800 * 400 = 100.
        v.position.x = kLeft + (wx - viewport[0]) / viewport[2] * (kRight - kLeft);
        v.position.y = kBottom + (wy - viewport[1]) / viewport[3] * (kTop - kBottom);
        v.color = b2Color(buffer[i + 3], buffer[i + 4], buffer[i + 5], buffer[i + 6]);
        i += kFloatsPerVertex;
        return v;
    };

    std::vector<FeedbackPrimitive> primitives;
    for (GLint i = 0; i < count;) {
        const GLint token = GLint(buffer[i++]);
        FeedbackPrimitive primitive;
        int vertices = 0;
        switch (token) {
        case GL_POINT_TOKEN:
            primitive.kind = FeedbackKind::Point;
            vertices = 1;
            break;
        case GL_LINE_TOKEN:
        // Sent instead of the plain line token when the line stipple is reset; the data after it
        // is the same.
        case GL_LINE_RESET_TOKEN:
            primitive.kind = FeedbackKind::Line;
            vertices = 2;
            break;
        case GL_POLYGON_TOKEN:
            primitive.kind = FeedbackKind::Polygon;
            // Polygons alone carry their vertex count, as a float ahead of the vertices.
            vertices = GLint(buffer[i++]);
            break;
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            primitive.kind = FeedbackKind::Other;
            vertices = 1;
            break;
        case GL_PASS_THROUGH_TOKEN:
            ++i;
            continue;
        // The length of an unknown record cannot be told, so the walk cannot find the next token
        // and stops with what it has.
        default:
            ADD_FAILURE() << "unknown feedback token " << token;
            return primitives;
        }
        for (int k = 0; k < vertices; ++k)
            primitive.vertices.push_back(readVertex(i));
        primitives.push_back(primitive);
    }
    return primitives;
}

std::vector<FeedbackPrimitive> Select(const std::vector<FeedbackPrimitive>& primitives, FeedbackKind kind,
                                      float r, float g, float b, float a)
{
    std::vector<FeedbackPrimitive> selected;
    for (const FeedbackPrimitive& primitive : primitives) {
        if (primitive.kind != kind)
            continue;
        bool all = true;
        for (const FeedbackVertex& v : primitive.vertices)
            all = all && HasColor(v, r, g, b, a);
        if (all)
            selected.push_back(primitive);
    }
    return selected;
}
