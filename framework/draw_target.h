// Where DebugDraw's drawing goes. The application installs the OpenGL
// target (gldraw/) once its window is open; tests install recording ones.
// With no target installed nothing is drawn, and a scene steps without any
// graphics context.
#pragma once

#include "physics/compat.h"

// One end of a coloured line segment; its alpha counts (a translucent end is
// blended over what lies under it).
struct LineEnd
{
    b2Vec2 p;
    b2Color color;
};

// Where a batch of line segments lies: its ends are turned by `degrees`
// counter-clockwise about the origin, then moved by `position` (the order of
// a translation followed by a rotation on a matrix stack).
struct LinePlacement
{
    b2Vec2 position = b2Vec2(0.0f, 0.0f);
    float degrees = 0.0f;
};

class DrawTarget
{
public:
    virtual ~DrawTarget() = default;

    // b2Draw's primitives, in world coordinates.
    virtual void Polygon(const b2Vec2* vertices, int32 count, const b2Color& color) = 0;
    virtual void SolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) = 0;
    virtual void Circle(const b2Vec2& center, float radius, const b2Color& color) = 0;
    virtual void SolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) = 0;
    virtual void Segment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) = 0;
    virtual void Transform(const b2Transform& xf) = 0;
    virtual void Point(const b2Vec2& p, float size, const b2Color& color) = 0;

    // The corners of a box, lower left first, counter-clockwise.
    virtual void Box(const b2Vec2 corners[4], const b2Color& color) = 0;
    // A point drawn as a disc with smoothed edges; once one was drawn, later
    // points are smoothed too.
    virtual void RoundPoint(const b2Vec2& p, float size, const b2Color& color) = 0;
    // count / 2 segments: ends 0 and 1, 2 and 3, ... (an odd last end draws
    // nothing), under the placement.
    virtual void Lines(const LineEnd* ends, int32 count, const LinePlacement& placement) = 0;

    // Text, formatted already: at window pixel (x, y) from the top left, y
    // at the baseline; or at a world point.
    virtual void ScreenText(int x, int y, const char* text) = 0;
    virtual void WorldText(const b2Vec2& p, const char* text) = 0;

    // Draws whatever the target holds back.
    virtual void Flush() = 0;
};

// The target every DebugDraw draws into (null: none).
void SetDrawTarget(DrawTarget* target);
DrawTarget* CurrentDrawTarget();
