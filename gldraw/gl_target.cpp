#include "gldraw/gl_target.h"

#include "gldraw/bitmap_font.h"
#include "gldraw/draw_batch.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <cmath>

namespace {

bool batchingWanted = true;

// Batching needs a depth buffer; without one every primitive is drawn at once.
bool Batching() { return batchingWanted && DepthBufferAvailable(); }
int windowWidth = 0;
int windowHeight = 0;

const int k_circleSegments = 16;

// The 16 vertices of a circle, starting on the positive x axis and running
// counter-clockwise, with the angle accumulated in single precision.
void CircleVertices(const b2Vec2& center, float radius, b2Vec2 out[k_circleSegments])
{
    const float increment = 2.0f * b2_pi / k_circleSegments;
    float theta = 0.0f;
    for (int i = 0; i < k_circleSegments; ++i) {
        out[i] = center + radius * b2Vec2(cosf(theta), sinf(theta));
        theta += increment;
    }
}

void Vertices(GLenum mode, const b2Vec2* vertices, int32 count)
{
    glBegin(mode);
    for (int32 i = 0; i < count; ++i)
        glVertex2f(vertices[i].x, vertices[i].y);
    glEnd();
}

void Outline(const b2Vec2* vertices, int32 count, const b2Color& color)
{
    if (Batching()) {
        SharedDrawBatch().Loop(vertices, count, color);
        return;
    }
    glColor3f(color.r, color.g, color.b);
    Vertices(GL_LINE_LOOP, vertices, count);
}

// A translucent fill (half colour, alpha 0.5) under an opaque outline.
//
// Blending is switched on for the fill and left on: everything else this
// renderer draws is opaque (alpha 1), which blending with these factors
// leaves exactly as it is, and toggling the state around every shape makes
// a software renderer flush its vertex batch each time (twice the frame cost
// for a scene of many boxes).
void FilledWithOutline(const b2Vec2* vertices, int32 count, const b2Color& color)
{
    if (Batching()) {
        SharedDrawBatch().FillWithOutline(vertices, count, b2Color(0.5f * color.r, 0.5f * color.g, 0.5f * color.b),
                                          0.5f, color);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.5f * color.r, 0.5f * color.g, 0.5f * color.b, 0.5f);
    Vertices(GL_TRIANGLE_FAN, vertices, count);
    glColor4f(color.r, color.g, color.b, 1.0f);
    Vertices(GL_LINE_LOOP, vertices, count);
}

// Leaves the point size at 1 for what is drawn later.
void ImmediatePoint(const b2Vec2& p, float size, const b2Color& color)
{
    glPointSize(size);
    glBegin(GL_POINTS);
    glColor3f(color.r, color.g, color.b);
    glVertex2f(p.x, p.y);
    glEnd();
    glPointSize(1.0f);
}

const b2Color k_screenTextColor(0.9f, 0.6f, 0.6f);
const b2Color k_worldTextColor(0.5f, 0.9f, 0.5f);

void BitmapText(const char* text)
{
    for (const char* c = text; *c; ++c)
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, *c);
}

// The window size screen text is placed in.
void TextWindowSize(int* w, int* h)
{
    *w = windowWidth;
    *h = windowHeight;
    if (*w <= 0 || *h <= 0) {
        // No size handed over yet (a window that was never reshaped).
        *w = glutGet(GLUT_WINDOW_WIDTH);
        *h = glutGet(GLUT_WINDOW_HEIGHT);
    }
}

// Screen text's projection: window pixels from the top left, over the view.
void PushScreenProjection(int w, int h)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, w, h, 0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void PopScreenProjection()
{
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// Where OpenGL put the raster position glRasterPos was just given, in window
// pixels; false when it lies outside the view, where bitmaps draw nothing.
bool RasterPosition(float* x, float* y)
{
    GLboolean valid = GL_FALSE;
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    float position[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
    *x = position[0];
    *y = position[1];
    return valid == GL_TRUE;
}

// Batched text from a raster position; false when it must be drawn with
// GLUT instead.
bool BatchedText(bool valid, float x, float y, const char* text, const b2Color& color)
{
    if (!valid)
        return true; // nothing to draw, as glBitmap would draw nothing
    int w, h;
    TextWindowSize(&w, &h);
    return SharedDrawBatch().Text(x, y, text, color, w, h);
}

} // namespace

GlDrawTarget& SharedGlDrawTarget()
{
    static GlDrawTarget target;
    return target;
}

void InstallGlDrawTarget()
{
    SetDrawTarget(&SharedGlDrawTarget());
    SharedBitmapFont().Ready(); // the glyphs are read back now, outside any frame
}

void SetDebugDrawBatching(bool on)
{
    SharedDrawBatch().Flush();
    batchingWanted = on;
}

void SetScreenTextWindowSize(int width, int height)
{
    windowWidth = width;
    windowHeight = height;
}

void GlDrawTarget::Flush() { SharedDrawBatch().Flush(); }

void GlDrawTarget::Polygon(const b2Vec2* vertices, int32 count, const b2Color& color)
{
    Outline(vertices, count, color);
}

void GlDrawTarget::SolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& color)
{
    FilledWithOutline(vertices, count, color);
}

void GlDrawTarget::Circle(const b2Vec2& center, float radius, const b2Color& color)
{
    b2Vec2 vertices[k_circleSegments];
    CircleVertices(center, radius, vertices);
    Outline(vertices, k_circleSegments, color);
}

void GlDrawTarget::SolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color)
{
    b2Vec2 vertices[k_circleSegments];
    CircleVertices(center, radius, vertices);
    FilledWithOutline(vertices, k_circleSegments, color);
    b2Vec2 p = center + radius * axis;
    if (Batching()) {
        SharedDrawBatch().Segment(center, color, p, color);
        return;
    }
    glBegin(GL_LINES);
    glVertex2f(center.x, center.y);
    glVertex2f(p.x, p.y);
    glEnd();
}

void GlDrawTarget::Segment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color)
{
    if (Batching()) {
        SharedDrawBatch().Segment(p1, color, p2, color);
        return;
    }
    glColor3f(color.r, color.g, color.b);
    glBegin(GL_LINES);
    glVertex2f(p1.x, p1.y);
    glVertex2f(p2.x, p2.y);
    glEnd();
}

void GlDrawTarget::Transform(const b2Transform& xf)
{
    const float axisScale = 0.4f;
    b2Vec2 p1 = xf.p;
    if (Batching()) {
        const b2Color red(1.0f, 0.0f, 0.0f), green(0.0f, 1.0f, 0.0f);
        SharedDrawBatch().Segment(p1, red, p1 + axisScale * xf.q.GetXAxis(), red);
        SharedDrawBatch().Segment(p1, green, p1 + axisScale * xf.q.GetYAxis(), green);
        return;
    }
    glBegin(GL_LINES);
    glColor3f(1.0f, 0.0f, 0.0f);
    glVertex2f(p1.x, p1.y);
    b2Vec2 p2 = p1 + axisScale * xf.q.GetXAxis();
    glVertex2f(p2.x, p2.y);
    glColor3f(0.0f, 1.0f, 0.0f);
    glVertex2f(p1.x, p1.y);
    p2 = p1 + axisScale * xf.q.GetYAxis();
    glVertex2f(p2.x, p2.y);
    glEnd();
}

void GlDrawTarget::Point(const b2Vec2& p, float size, const b2Color& color)
{
    if (Batching()) {
        SharedDrawBatch().Point(p, size, color);
        return;
    }
    ImmediatePoint(p, size, color);
}

void GlDrawTarget::Box(const b2Vec2 corners[4], const b2Color& color) { Outline(corners, 4, color); }

// Drawn at once, over what came before. Smoothing stays on, as the points
// drawn later then are too.
void GlDrawTarget::RoundPoint(const b2Vec2& p, float size, const b2Color& color)
{
    SharedDrawBatch().Flush();
    glEnable(GL_POINT_SMOOTH);
    ImmediatePoint(p, size, color);
}

// Drawn at once, over what came before, under the placement on the
// model-view stack. A translucent end switches blending on (and leaves it
// on, as the fills do).
void GlDrawTarget::Lines(const LineEnd* ends, int32 count, const LinePlacement& placement)
{
    SharedDrawBatch().Flush();
    bool translucent = false;
    for (int32 i = 0; i < count; ++i)
        translucent = translucent || ends[i].color.a < 1.0f;
    if (translucent)
        glEnable(GL_BLEND);
    const bool placed = placement.position.x != 0.0f || placement.position.y != 0.0f || placement.degrees != 0.0f;
    if (placed) {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glTranslatef(placement.position.x, placement.position.y, 0.0f);
        glRotatef(placement.degrees, 0.0f, 0.0f, 1.0f);
    }
    glBegin(GL_LINES);
    for (int32 i = 0; i + 1 < count; i += 2) {
        for (int32 k = i; k < i + 2; ++k) {
            const b2Color& c = ends[k].color;
            glColor4f(c.r, c.g, c.b, c.a);
            glVertex2f(ends[k].p.x, ends[k].p.y);
        }
    }
    glEnd();
    if (placed)
        glPopMatrix();
}

// Batched, the text's raster position is found under the text's own
// projection, and the batch takes the text once the view's is back.
void GlDrawTarget::ScreenText(int x, int y, const char* text)
{
    int w, h;
    TextWindowSize(&w, &h);
    if (Batching()) {
        PushScreenProjection(w, h);
        glRasterPos2i(x, y);
        float rasterX, rasterY;
        const bool valid = RasterPosition(&rasterX, &rasterY);
        PopScreenProjection();
        if (BatchedText(valid, rasterX, rasterY, text, k_screenTextColor))
            return;
    }
    SharedDrawBatch().Flush(); // the text lands on what came before it
    PushScreenProjection(w, h);
    glColor3f(k_screenTextColor.r, k_screenTextColor.g, k_screenTextColor.b);
    glRasterPos2i(x, y);
    BitmapText(text);
    PopScreenProjection();
}

void GlDrawTarget::WorldText(const b2Vec2& p, const char* text)
{
    if (Batching()) {
        glRasterPos2f(p.x, p.y);
        float rasterX, rasterY;
        const bool valid = RasterPosition(&rasterX, &rasterY);
        if (BatchedText(valid, rasterX, rasterY, text, k_worldTextColor))
            return;
    }
    SharedDrawBatch().Flush();
    glColor3f(k_worldTextColor.r, k_worldTextColor.g, k_worldTextColor.b);
    glRasterPos2f(p.x, p.y);
    BitmapText(text);
}
