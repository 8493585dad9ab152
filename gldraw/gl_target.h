// The OpenGL drawing target: what DebugDraw hands over, drawn into the
// current context. Primitives and text are gathered and drawn in batches
// (gldraw/draw_batch.h) with the pixels of drawing them one by one in
// immediate mode (text with GLUT's bitmaps), which SetDebugDrawBatching(false)
// still does; line batches, round points, Flush() and the title at the end
// of a frame draw what is pending.
#pragma once

#include "framework/draw_target.h"

// Installs the one OpenGL target as DebugDraw's target and reads GLUT's
// glyphs back for batched text. Call it once a window with its context
// exists.
void InstallGlDrawTarget();

// Draws every primitive at once, in immediate mode, instead of batching;
// kept so the batched path can be checked against it.
void SetDebugDrawBatching(bool on);

// The window size that screen text is placed in, handed over by the window's
// reshape callback so no text line has to ask the X server.
void SetScreenTextWindowSize(int width, int height);

class GlDrawTarget : public DrawTarget
{
public:
    void Polygon(const b2Vec2* vertices, int32 count, const b2Color& color) override;
    void SolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& color) override;
    void Circle(const b2Vec2& center, float radius, const b2Color& color) override;
    void SolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override;
    void Segment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void Transform(const b2Transform& xf) override;
    void Point(const b2Vec2& p, float size, const b2Color& color) override;
    void Box(const b2Vec2 corners[4], const b2Color& color) override;
    void RoundPoint(const b2Vec2& p, float size, const b2Color& color) override;
    void Lines(const LineEnd* ends, int32 count, const LinePlacement& placement) override;
    void ScreenText(int x, int y, const char* text) override;
    void WorldText(const b2Vec2& p, const char* text) override;
    void Flush() override;
};

// The target InstallGlDrawTarget installs.
GlDrawTarget& SharedGlDrawTarget();
