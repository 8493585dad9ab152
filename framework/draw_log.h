// Records of what a frame drew, for tests: every DebugDraw call and text
// line, in order, while a log is installed with SetDrawLog.
#pragma once

#include "framework/debug_draw.h"

#include <string>
#include <vector>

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
