// The world's debug drawing, plus screen text, world text, points, boxes and
// line batches for the scenes. Every call is handed to the drawing target
// the application installed (framework/draw_target.h); with none, nothing
// is drawn.
#pragma once

#include "framework/draw_target.h"

struct Settings;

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

    // A point with smoothed edges (DrawTarget::RoundPoint).
    void DrawRoundPoint(const b2Vec2& p, float32 size, const b2Color& color);
    // count / 2 coloured segments under a placement (DrawTarget::Lines).
    void DrawLines(const LineEnd* ends, int32 count, const LinePlacement& placement = LinePlacement());

    // Draws what the target holds back.
    void Flush();

    // The flags without a call into the library (b2Draw::GetFlags is not inline).
    uint32 CurrentFlags() const { return m_drawFlags; }
};

// The b2Draw flags that a settings record asks for: shapes, joints, boxes
// and centres of mass (the pair bit is never set).
uint32 DrawFlags(const Settings& settings);
