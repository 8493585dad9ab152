// Records of what a frame drew, for tests: every call DebugDraw hands to its
// drawing target, in order, while a RecordingTarget is installed.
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
    RoundPoint,
    Lines,
};

struct DrawCall
{
    DrawKind kind = DrawKind::Point;
    b2Color color = b2Color(0.0f, 0.0f, 0.0f);
    std::vector<b2Vec2> points; // vertices; centre; segment ends; box corners; text anchor
    float size = 0.0f;          // circle radius or point size
    b2Vec2 axis = b2Vec2(0.0f, 0.0f);
    b2Transform transform = b2Transform(b2Vec2(0.0f, 0.0f), b2Rot(0.0f));
    int x = 0, y = 0;           // screen text position
    std::string text;
    std::vector<LineEnd> ends;  // a line batch, with its placement
    LinePlacement placement;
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

// While it lives, the drawing target: records every call into the log and
// passes it on to the target installed before it (the OpenGL one in tests
// with a window), which it puts back when it goes.
class RecordingTarget : public DrawTarget
{
public:
    explicit RecordingTarget(DrawLog& log);
    ~RecordingTarget() override;
    RecordingTarget(const RecordingTarget&) = delete;
    RecordingTarget& operator=(const RecordingTarget&) = delete;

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

private:
    DrawCall& Record(DrawKind kind, const b2Color& color);

    DrawLog& m_log;
    DrawTarget* m_next;
};

// Sends a recorded call to DebugDraw again (for comparing two ways of
// drawing the same calls).
void Replay(DebugDraw& draw, const DrawCall& call);
