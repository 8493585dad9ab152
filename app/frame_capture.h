// One frame's drawing kept to be drawn again. While the user steps back and
// forth through a session, or a replay stands paused, the view shows the
// kept frame at every redraw, under the camera of the moment, without the
// scene being stepped.
#pragma once

#include "framework/draw_target.h"

#include <string>
#include <vector>

class FrameCapture : public DrawTarget
{
public:
    // Forgets the kept frame and keeps what is drawn from now on, passing
    // every call on to the target that was installed; installs itself.
    void Begin();
    // Puts the target installed before Begin back.
    void End();
    bool Capturing() const { return m_capturing; }
    bool Empty() const { return m_calls.empty(); }
    // Draws the kept frame into the target installed now.
    void Draw() const;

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
    enum class Kind : unsigned char
    {
        Polygon, SolidPolygon, Circle, SolidCircle, Segment, Transform, Point, Box, RoundPoint, Lines,
        ScreenText, WorldText, Flush,
    };
    // A call; its points, line ends and text lie in the shared arrays.
    struct Call
    {
        Kind kind;
        b2Color color;
        uint32_t first, count; // points, or line ends
        uint32_t text;         // where the text starts
        float size;            // radius or point size
        b2Vec2 axis;
        b2Transform transform;
        int x, y;
        LinePlacement placement;
    };

    Call& Keep(Kind kind, const b2Color& color, const b2Vec2* points, int32 count);
    void DrawCall(DrawTarget& target, const Call& call) const;

    std::vector<Call> m_calls;
    std::vector<b2Vec2> m_points;
    std::vector<LineEnd> m_ends;
    std::string m_text; // every text, each followed by a null
    DrawTarget* m_next = nullptr;
    bool m_capturing = false;
};
