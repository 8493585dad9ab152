// OpenGL renderer for the world's debug drawing, plus screen text, world
// text, points and boxes for the scenes. Primitives are gathered and drawn in
// batches (framework/draw_batch.h) with the pixels of drawing them one by one;
// text, Flush() and the end of a frame draw what is pending.
#pragma once

#include "physics/compat.h"

// Test hook: with a log installed (framework/draw_log.h), every call below is
// also recorded. A normal frame has no log and pays only a null check per call.
struct DrawLog;
void SetDrawLog(DrawLog* log);
DrawLog* GetDrawLog();

// Draws every primitive at once, in immediate mode, instead of batching; kept
// so the batched path can be checked against it.
void SetDebugDrawBatching(bool on);

// The window size that screen text is placed in, handed over by the window's
// reshape callback so no text line has to ask the X server.
void SetScreenTextWindowSize(int width, int height);

class DebugDraw : public b2Draw
{
public:
    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float32 radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float32 radius, const b2Vec2& axis, const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float32 size, const b2Color& color) override;

    void DrawString(int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    void DrawString(const b2Vec2& p, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void DrawAABB(b2AABB* aabb, const b2Color& color);

    // Draws what is gathered. Call it before drawing with OpenGL directly.
    void Flush();

    // The flags without a call into the library (b2Draw::GetFlags is not inline).
    uint32 CurrentFlags() const { return m_drawFlags; }
};
