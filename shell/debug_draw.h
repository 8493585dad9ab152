// OpenGL immediate-mode renderer for the world's debug drawing, plus screen
// text, world text, points and boxes for the scenes.
#pragma once

#include "physics/compat.h"

#include <string>
#include <vector>

// What a frame drew, for tests. A normal frame has no log and pays only a
// null check per call.
enum class DrawKind
{
    Polygon,
    SolidPolygon,
    Circle,
    SolidCircle,
    Segment,
    Transform,
    Point,
    ScreenText,
    WorldText,
    AABB,
};

struct DrawCall
{
    DrawKind kind = DrawKind::Point;
    b2Color color = b2Color(0.0f, 0.0f, 0.0f);
    std::vector<b2Vec2> points; // vertices; centre; segment ends; text anchor
    float size = 0.0f;          // circle radius or point size
    b2Vec2 axis = b2Vec2(0.0f, 0.0f);
    b2Transform transform = b2Transform(b2Vec2(0.0f, 0.0f), b2Rot(0.0f));
    int x = 0, y = 0;           // screen text position
    std::string text;
};

struct DrawLog
{
    std::vector<DrawCall> calls;

    void Clear() { calls.clear(); }
    int Count(DrawKind kind) const;
    // Screen text in drawing order.
    std::vector<std::string> ScreenLines() const;
    // The screen text call whose text starts with prefix, or null.
    const DrawCall* FindScreenText(const std::string& prefix) const;
};

// Installs (or, with null, removes) the log every DebugDraw writes to.
void SetDrawLog(DrawLog* log);
DrawLog* GetDrawLog();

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
};
