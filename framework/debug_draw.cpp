/*
 * Draws Box2D debug primitives and text with OpenGL. Each call is first recorded in the draw log,
 * if one is set, and only then drawn, so the log is the same whichever drawing path follows.
 * Shapes, segments and points go either into the shared batch or straight to OpenGL in immediate
 * mode. Text bypasses the batch and flushes it first, which keeps the drawing order. The log
 * pointer, the batching switch and the window size are shared by all DebugDraw objects, and
 * batched primitives need a Flush once the last one has been added.
 */
#include "framework/debug_draw.h"

#include "framework/draw_batch.h"
#include "framework/draw_log.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

// Null means nothing is recorded. The log is borrowed: nothing here deletes it, so it has to
// outlive its use or be replaced through SetDrawLog.
DrawLog* drawLog = nullptr;
// Only a request; Batching() also demands a depth buffer before the batch is used.
bool batchingWanted = true;

// Batching needs a depth buffer; without one every primitive is drawn at once.
bool Batching() { return batchingWanted && DepthBufferAvailable(); }
// Zero until SetScreenTextWindowSize is called; DrawString then asks GLUT instead.
int windowWidth = 0;
int windowHeight = 0;

const int kCircleSegments = 16;
// Includes the terminating null, so vsnprintf cuts longer text to 127 characters.
const int kTextBufferSize = 128;

// Requires a log to be set, since the pointer is not checked here. Fill in the returned entry
// before recording another, because a further push_back may move it.
DrawCall& Record(DrawKind kind, const b2Color& color)
{
    drawLog->calls.push_back(DrawCall());
    DrawCall& call = drawLog->calls.back();
    call.kind = kind;
    call.color = color;
    return call;
}

// The vertices are copied into the log, so callers may pass arrays from their own stack.
void RecordVertices(DrawKind kind, const b2Vec2* vertices, int32 count, const b2Color& color)
{
    if (!drawLog)
        return;
    Record(kind, color).points.assign(vertices, vertices + count);
}

// The 16 vertices of a circle, starting on the positive x axis and running
// counter-clockwise, with the angle accumulated in single precision.
void CircleVertices(const b2Vec2& center, float radius, b2Vec2 out[kCircleSegments])
{
    // One step is 2 pi / 16, about 0.393 radians or 22.5 degrees, so vertex 4 lies almost straight
    // above the centre.
    const float increment = 2.0f * b2_pi / kCircleSegments;
    float theta = 0.0f;
    for (int i = 0; i < kCircleSegments; ++i) {
        out[i] = center + radius * b2Vec2(cosf(theta), sinf(theta));
        theta += increment;
    }
}

// The current colour applies to all vertices. GL_LINE_LOOP closes itself, so the first vertex must
// not be repeated; GL_TRIANGLE_FAN fills correctly only for convex outlines.
void Vertices(GLenum mode, const b2Vec2* vertices, int32 count)
{
    glBegin(mode);
    for (int32 i = 0; i < count; ++i)
        glVertex2f(vertices[i].x, vertices[i].y);
    glEnd();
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
        DrawBatch& batch = SharedDrawBatch();
        // Colour (0.8, 0.6, 0.4) gives a fill of (0.4, 0.3, 0.2) at alpha 0.5. The fill is added
        // before its outline, as in the immediate path.
        batch.Fill(vertices, count, b2Color(0.5f * color.r, 0.5f * color.g, 0.5f * color.b), 0.5f);
        batch.Loop(vertices, count, color);
        return;
    }
    // With these factors the result is half the fill colour plus half of what is already on the
    // screen.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.5f * color.r, 0.5f * color.g, 0.5f * color.b, 0.5f);
    Vertices(GL_TRIANGLE_FAN, vertices, count);
    glColor4f(color.r, color.g, color.b, 1.0f);
    Vertices(GL_LINE_LOOP, vertices, count);
}

void BitmapText(const char* text)
{
    for (const char* c = text; *c; ++c)
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, *c);
}

} // namespace

void SetDrawLog(DrawLog* log) { drawLog = log; }
void SetDebugDrawBatching(bool on)
{
    // Draws what was queued under the old setting first; otherwise it would come out after later
    // immediate primitives.
    SharedDrawBatch().Flush();
    batchingWanted = on;
}
void SetScreenTextWindowSize(int width, int height)
{
    windowWidth = width;
    windowHeight = height;
}

void DebugDraw::Flush() { SharedDrawBatch().Flush(); }
DrawLog* GetDrawLog() { return drawLog; }

void DebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color)
{
    RecordVertices(DrawKind::Polygon, vertices, vertexCount, color);
    if (Batching()) {
        SharedDrawBatch().Loop(vertices, vertexCount, color);
        return;
    }
    glColor3f(color.r, color.g, color.b);
    Vertices(GL_LINE_LOOP, vertices, vertexCount);
}

void DebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color)
{
    RecordVertices(DrawKind::SolidPolygon, vertices, vertexCount, color);
    FilledWithOutline(vertices, vertexCount, color);
}

void DebugDraw::DrawCircle(const b2Vec2& center, float32 radius, const b2Color& color)
{
    if (drawLog) {
        // The log keeps the centre and radius, not the 16 vertices computed below.
        DrawCall& call = Record(DrawKind::Circle, color);
        call.points.push_back(center);
        call.size = radius;
    }
    b2Vec2 vertices[kCircleSegments];
    CircleVertices(center, radius, vertices);
    if (Batching()) {
        SharedDrawBatch().Loop(vertices, kCircleSegments, color);
        return;
    }
    glColor3f(color.r, color.g, color.b);
    Vertices(GL_LINE_LOOP, vertices, kCircleSegments);
}

void DebugDraw::DrawSolidCircle(const b2Vec2& center, float32 radius, const b2Vec2& axis, const b2Color& color)
{
    if (drawLog) {
        DrawCall& call = Record(DrawKind::SolidCircle, color);
        call.points.push_back(center);
        call.size = radius;
        call.axis = axis;
    }
    b2Vec2 vertices[kCircleSegments];
    CircleVertices(center, radius, vertices);
    FilledWithOutline(vertices, kCircleSegments, color);
    // With a unit axis the line ends on the rim: centre (2, 1), radius 0.5 and axis (0, 1) give
    // (2, 1.5).
    b2Vec2 p = center + radius * axis;
    if (Batching()) {
        SharedDrawBatch().Segment(center, color, p, color);
        return;
    }
    // No colour is set because FilledWithOutline leaves the opaque outline colour current on this
    // path.
    glBegin(GL_LINES);
    glVertex2f(center.x, center.y);
    glVertex2f(p.x, p.y);
    glEnd();
}

void DebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color)
{
    if (drawLog) {
        DrawCall& call = Record(DrawKind::Segment, color);
        call.points = {p1, p2};
    }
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

void DebugDraw::DrawTransform(const b2Transform& xf)
{
    // One entry stands for both axis lines; its red is nominal, as the green axis is not logged
    // separately.
    if (drawLog)
        Record(DrawKind::Transform, b2Color(1.0f, 0.0f, 0.0f)).transform = xf;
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

void DebugDraw::DrawPoint(const b2Vec2& p, float32 size, const b2Color& color)
{
    if (drawLog) {
        DrawCall& call = Record(DrawKind::Point, color);
        call.points.push_back(p);
        call.size = size;
    }
    if (Batching()) {
        SharedDrawBatch().Point(p, size, color);
        return;
    }
    // The size has to be set before glBegin, as OpenGL rejects glPointSize inside a primitive. It
    // goes back to 1 afterwards so that it does not leak into later points.
    glPointSize(size);
    glBegin(GL_POINTS);
    glColor3f(color.r, color.g, color.b);
    glVertex2f(p.x, p.y);
    glEnd();
    glPointSize(1.0f);
}

void DebugDraw::DrawString(int x, int y, const char* format, ...)
{
    char buffer[kTextBufferSize];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);

    if (drawLog) {
        DrawCall& call = Record(DrawKind::ScreenText, b2Color(0.9f, 0.6f, 0.6f));
        call.x = x;
        call.y = y;
        call.text = buffer;
    }

    SharedDrawBatch().Flush(); // the text lands on what came before it
    int w = windowWidth, h = windowHeight;
    if (w <= 0 || h <= 0) {
        // No size handed over yet (a window that was never reshaped).
        w = glutGet(GLUT_WINDOW_WIDTH);
        h = glutGet(GLUT_WINDOW_HEIGHT);
    }
    // Both matrices are saved so that the caller's world view survives the text.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Bottom is h and top is 0, so y grows downwards: (5, 15) is 5 units from the left and 15
    // below the top.
    gluOrtho2D(0, w, h, 0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    // The colour must precede glRasterPos, which captures it for the bitmaps that follow; a later
    // glColor would not affect the text.
    glColor3f(0.9f, 0.6f, 0.6f);
    glRasterPos2i(x, y);
    BitmapText(buffer);

    // The pops mirror the pushes, modelview first. The matrix mode ends as GL_MODELVIEW, whatever
    // it was on entry.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void DebugDraw::DrawString(const b2Vec2& p, const char* format, ...)
{
    char buffer[kTextBufferSize];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);

    if (drawLog) {
        DrawCall& call = Record(DrawKind::WorldText, b2Color(0.5f, 0.9f, 0.5f));
        call.points.push_back(p);
        call.text = buffer;
    }

    SharedDrawBatch().Flush();
    glColor3f(0.5f, 0.9f, 0.5f);
    // Uses the caller's matrices, so p is in world coordinates. If p falls outside the view, the
    // raster position is invalid and the whole string disappears, even the part that would reach
    // into view.
    glRasterPos2f(p.x, p.y);
    BitmapText(buffer);
}

void DebugDraw::DrawAABB(b2AABB* aabb, const b2Color& color)
{
    // Counter-clockwise from the lower left, so consecutive corners share an edge and the loop
    // does not cross itself.
    b2Vec2 corners[4] = {
        b2Vec2(aabb->lowerBound.x, aabb->lowerBound.y),
        b2Vec2(aabb->upperBound.x, aabb->lowerBound.y),
        b2Vec2(aabb->upperBound.x, aabb->upperBound.y),
        b2Vec2(aabb->lowerBound.x, aabb->upperBound.y),
    };
    RecordVertices(DrawKind::AABB, corners, 4, color);
    if (Batching()) {
        SharedDrawBatch().Loop(corners, 4, color);
        return;
    }
    glColor3f(color.r, color.g, color.b);
    Vertices(GL_LINE_LOOP, corners, 4);
}
