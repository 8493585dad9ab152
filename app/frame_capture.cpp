/*
 * Records drawing calls while passing them on to another draw target, and plays them back later.
 * Between Begin and End this object is the installed target: an override stores its call through
 * Keep, then forwards it if there is a next target. The calls stay in order in one list and refer
 * by index into shared arrays of points, line ends and text. Draw walks that list and hands each
 * entry to DrawCall, so a frame can be drawn repeatedly until the next Begin clears it.
 */
#include "app/frame_capture.h"

namespace {

// For the calls that take no colour.
const b2Color k_noColor(0.0f, 0.0f, 0.0f);

} // namespace

void FrameCapture::Begin()
{
    // The four containers are emptied together because the calls hold indexes into the other
    // three.
    m_calls.clear();
    m_points.clear();
    m_ends.clear();
    m_text.clear();
    // On a second Begin without an End, this object is itself the installed target; taking it as
    // the next one would make every call forward to itself without end.
    if (!m_capturing)
        m_next = CurrentDrawTarget();
    m_capturing = true;
    SetDrawTarget(this);
}

void FrameCapture::End()
{
    // Without a matching Begin, m_next is null or left from an earlier capture and must not be
    // installed.
    if (!m_capturing)
        return;
    m_capturing = false;
    SetDrawTarget(m_next);
}

// Appends the points and a call that refers to them. The returned reference lets the caller fill
// in the fields of its kind, and holds only until the next Keep, which may move the list.
FrameCapture::Call& FrameCapture::Keep(Kind kind, const b2Color& color, const b2Vec2* points, int32 count)
{
    Call call = {};
    call.kind = kind;
    call.color = color;
    // An index survives the growth of m_points, where a pointer would not. After a polygon of 4
    // points and a circle, a segment gets first 5 and count 2.
    call.first = uint32_t(m_points.size());
    call.count = uint32_t(count);
    m_points.insert(m_points.end(), points, points + count);
    m_calls.push_back(call);
    return m_calls.back();
}

void FrameCapture::Polygon(const b2Vec2* vertices, int32 count, const b2Color& color)
{
    Keep(Kind::Polygon, color, vertices, count);
    if (m_next)
        m_next->Polygon(vertices, count, color);
}

void FrameCapture::SolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& color)
{
    Keep(Kind::SolidPolygon, color, vertices, count);
    if (m_next)
        m_next->SolidPolygon(vertices, count, color);
}

void FrameCapture::Circle(const b2Vec2& center, float radius, const b2Color& color)
{
    Keep(Kind::Circle, color, &center, 1).size = radius;
    if (m_next)
        m_next->Circle(center, radius, color);
}

void FrameCapture::SolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color)
{
    Call& call = Keep(Kind::SolidCircle, color, &center, 1);
    call.size = radius;
    call.axis = axis;
    if (m_next)
        m_next->SolidCircle(center, radius, axis, color);
}

void FrameCapture::Segment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color)
{
    // Both ends go in side by side, as DrawCall reads them back as points[0] and points[1].
    const b2Vec2 ends[2] = {p1, p2};
    Keep(Kind::Segment, color, ends, 2);
    if (m_next)
        m_next->Segment(p1, p2, color);
}

void FrameCapture::Transform(const b2Transform& xf)
{
    Keep(Kind::Transform, k_noColor, nullptr, 0).transform = xf;
    if (m_next)
        m_next->Transform(xf);
}

void FrameCapture::Point(const b2Vec2& p, float size, const b2Color& color)
{
    Keep(Kind::Point, color, &p, 1).size = size;
    if (m_next)
        m_next->Point(p, size, color);
}

void FrameCapture::Box(const b2Vec2 corners[4], const b2Color& color)
{
    Keep(Kind::Box, color, corners, 4);
    if (m_next)
        m_next->Box(corners, color);
}

void FrameCapture::RoundPoint(const b2Vec2& p, float size, const b2Color& color)
{
    Keep(Kind::RoundPoint, color, &p, 1).size = size;
    if (m_next)
        m_next->RoundPoint(p, size, color);
}

void FrameCapture::Lines(const LineEnd* ends, int32 count, const LinePlacement& placement)
{
    Call& call = Keep(Kind::Lines, k_noColor, nullptr, 0);
    // Replaces the range Keep set, which counts in m_points: for this kind it lies in m_ends.
    call.first = uint32_t(m_ends.size());
    call.count = uint32_t(count);
    call.placement = placement;
    m_ends.insert(m_ends.end(), ends, ends + count);
    if (m_next)
        m_next->Lines(ends, count, placement);
}

void FrameCapture::ScreenText(int x, int y, const char* text)
{
    Call& call = Keep(Kind::ScreenText, k_noColor, nullptr, 0);
    call.x = x;
    call.y = y;
    // Taken before the text is appended, so it marks its first character: after "ab" at 0 and its
    // null, the next text starts at 3.
    call.text = uint32_t(m_text.size());
    m_text += text;
    m_text += '\0';
    if (m_next)
        m_next->ScreenText(x, y, text);
}

void FrameCapture::WorldText(const b2Vec2& p, const char* text)
{
    Call& call = Keep(Kind::WorldText, k_noColor, &p, 1);
    call.text = uint32_t(m_text.size());
    m_text += text;
    m_text += '\0';
    if (m_next)
        m_next->WorldText(p, text);
}

void FrameCapture::Flush()
{
    // Kept like a drawing call, so that playback flushes at the same places in the order.
    Keep(Kind::Flush, k_noColor, nullptr, 0);
    if (m_next)
        m_next->Flush();
}

void FrameCapture::DrawCall(DrawTarget& target, const Call& call) const
{
    const b2Vec2* points = m_points.data() + call.first;
    switch (call.kind) {
    case Kind::Polygon: target.Polygon(points, int32(call.count), call.color); break;
    case Kind::SolidPolygon: target.SolidPolygon(points, int32(call.count), call.color); break;
    case Kind::Circle: target.Circle(points[0], call.size, call.color); break;
    case Kind::SolidCircle: target.SolidCircle(points[0], call.size, call.axis, call.color); break;
    case Kind::Segment: target.Segment(points[0], points[1], call.color); break;
    case Kind::Transform: target.Transform(call.transform); break;
    case Kind::Point: target.Point(points[0], call.size, call.color); break;
    case Kind::Box: target.Box(points, call.color); break;
    case Kind::RoundPoint: target.RoundPoint(points[0], call.size, call.color); break;
    case Kind::Lines: target.Lines(m_ends.data() + call.first, int32(call.count), call.placement); break;
    case Kind::ScreenText: target.ScreenText(call.x, call.y, m_text.c_str() + call.text); break;
    case Kind::WorldText: target.WorldText(points[0], m_text.c_str() + call.text); break;
    case Kind::Flush: target.Flush(); break;
    }
}

void FrameCapture::Draw() const
{
    // During a capture the installed target is this object, and drawing into it would append to
    // m_calls while the loop below walks it; the next target is used instead.
    DrawTarget* target = m_capturing ? m_next : CurrentDrawTarget();
    if (!target)
        return;
    for (const Call& call : m_calls)
        DrawCall(*target, call);
}
