/*
 * Logs drawing calls while passing them on. A RecordingTarget makes itself the current draw target
 * for its lifetime; each drawing call is first stored in the DrawLog and then forwarded to the
 * target that was current before, if there was one. Nested targets must therefore end in reverse
 * order of creation, or a destroyed one could be put back. Tests read the log through the DrawLog
 * queries, or send an entry through a DebugDraw again with Replay.
 */
#include "tests/support/recording_target.h"

int DrawLog::Count(DrawKind kind) const
{
    // The comparison adds 1 for a match and 0 otherwise.
    int n = 0;
    for (const DrawCall& call : calls)
        n += call.kind == kind;
    return n;
}

std::vector<std::string> DrawLog::ScreenLines() const
{
    std::vector<std::string> lines;
    for (const DrawCall& call : calls)
        if (call.kind == DrawKind::ScreenText)
            lines.push_back(call.text);
    return lines;
}

// A text shorter than the prefix does not match: "ab" fails for "abc". An empty prefix matches the
// first screen text. The result points into the log itself, so use it before more calls are
// recorded.
const DrawCall* DrawLog::FindScreenText(const std::string& prefix) const
{
    for (const DrawCall& call : calls)
        if (call.kind == DrawKind::ScreenText && call.text.compare(0, prefix.size(), prefix) == 0)
            return &call;
    return nullptr;
}

// The current target is read in the initializer, before the body installs this one. Read
// afterwards, m_next would be this object and every forwarded call would recurse without end.
RecordingTarget::RecordingTarget(DrawLog& log) : m_log(log), m_next(CurrentDrawTarget())
{
    SetDrawTarget(this);
}

RecordingTarget::~RecordingTarget() { SetDrawTarget(m_next); }

// Returns the new entry for the caller to complete. The drawing methods finish with it before they
// forward, so none holds the reference while m_next runs and possibly records as well.
DrawCall& RecordingTarget::Record(DrawKind kind, const b2Color& color)
{
    m_log.calls.push_back(DrawCall());
    DrawCall& call = m_log.calls.back();
    call.kind = kind;
    call.color = color;
    return call;
}

void RecordingTarget::Polygon(const b2Vec2* vertices, int32 count, const b2Color& color)
{
    // The vertices are copied, so the entry stays valid after the caller's array is gone.
    Record(DrawKind::Polygon, color).points.assign(vertices, vertices + count);
    if (m_next)
        m_next->Polygon(vertices, count, color);
}

void RecordingTarget::SolidPolygon(const b2Vec2* vertices, int32 count, const b2Color& color)
{
    Record(DrawKind::SolidPolygon, color).points.assign(vertices, vertices + count);
    if (m_next)
        m_next->SolidPolygon(vertices, count, color);
}

void RecordingTarget::Circle(const b2Vec2& center, float radius, const b2Color& color)
{
    DrawCall& call = Record(DrawKind::Circle, color);
    call.points.push_back(center);
    call.size = radius;
    if (m_next)
        m_next->Circle(center, radius, color);
}

void RecordingTarget::SolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color)
{
    DrawCall& call = Record(DrawKind::SolidCircle, color);
    call.points.push_back(center);
    call.size = radius;
    call.axis = axis;
    if (m_next)
        m_next->SolidCircle(center, radius, axis, color);
}

void RecordingTarget::Segment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color)
{
    Record(DrawKind::Segment, color).points = {p1, p2};
    if (m_next)
        m_next->Segment(p1, p2, color);
}

void RecordingTarget::Transform(const b2Transform& xf)
{
    // The call carries no colour, so a fixed one is logged; neither m_next nor Replay receives it.
    Record(DrawKind::Transform, b2Color(1.0f, 0.0f, 0.0f)).transform = xf;
    if (m_next)
        m_next->Transform(xf);
}

void RecordingTarget::Point(const b2Vec2& p, float size, const b2Color& color)
{
    DrawCall& call = Record(DrawKind::Point, color);
    call.points.push_back(p);
    call.size = size;
    if (m_next)
        m_next->Point(p, size, color);
}

// Corner order matters to Replay, which takes corner 0 as the lower bound and corner 2 as the
// upper.
void RecordingTarget::Box(const b2Vec2 corners[4], const b2Color& color)
{
    Record(DrawKind::AABB, color).points.assign(corners, corners + 4);
    if (m_next)
        m_next->Box(corners, color);
}

void RecordingTarget::RoundPoint(const b2Vec2& p, float size, const b2Color& color)
{
    DrawCall& call = Record(DrawKind::RoundPoint, color);
    call.points.push_back(p);
    call.size = size;
    if (m_next)
        m_next->RoundPoint(p, size, color);
}

void RecordingTarget::Lines(const LineEnd* ends, int32 count, const LinePlacement& placement)
{
    // The entry's single colour is that of the first end. With a count of 0, ends[0] is not read
    // and black is logged.
    DrawCall& call = Record(DrawKind::Lines, count > 0 ? ends[0].color : b2Color(0.0f, 0.0f, 0.0f));
    call.ends.assign(ends, ends + count);
    // Positions are also kept in points, as for other shapes, while ends keeps each end's own
    // colour for Replay.
    for (int32 i = 0; i < count; ++i)
        call.points.push_back(ends[i].p);
    call.placement = placement;
    if (m_next)
        m_next->Lines(ends, count, placement);
}

void RecordingTarget::ScreenText(int x, int y, const char* text)
{
    DrawCall& call = Record(DrawKind::ScreenText, b2Color(0.9f, 0.6f, 0.6f));
    call.x = x;
    call.y = y;
    call.text = text;
    if (m_next)
        m_next->ScreenText(x, y, text);
}

void RecordingTarget::WorldText(const b2Vec2& p, const char* text)
{
    DrawCall& call = Record(DrawKind::WorldText, b2Color(0.5f, 0.9f, 0.5f));
    call.points.push_back(p);
    call.text = text;
    if (m_next)
        m_next->WorldText(p, text);
}

// Forwarded without an entry, so flushes do not show up in counts or replays.
void RecordingTarget::Flush()
{
    if (m_next)
        m_next->Flush();
}

// Kinds that read points[0] or points[1] rely on the entry having been filled as the recording
// methods do; a bare DrawCall of such a kind would be read out of bounds.
void Replay(DebugDraw& draw, const DrawCall& call)
{
    const b2Vec2* points = call.points.data();
    const int32 count = int32(call.points.size());
    switch (call.kind) {
    case DrawKind::Polygon: draw.DrawPolygon(points, count, call.color); break;
    case DrawKind::SolidPolygon: draw.DrawSolidPolygon(points, count, call.color); break;
    case DrawKind::Circle: draw.DrawCircle(points[0], call.size, call.color); break;
    case DrawKind::SolidCircle: draw.DrawSolidCircle(points[0], call.size, call.axis, call.color); break;
    case DrawKind::Segment: draw.DrawSegment(points[0], points[1], call.color); break;
    case DrawKind::Transform: draw.DrawTransform(call.transform); break;
    case DrawKind::Point: draw.DrawPoint(points[0], call.size, call.color); break;
    // Text goes in as an argument of "%s", so a percent sign in it, as in "50%", is not taken for
    // a format. The logged colour is not passed, since the call takes none.
    case DrawKind::ScreenText: draw.DrawString(call.x, call.y, "%s", call.text.c_str()); break;
    case DrawKind::WorldText: draw.DrawString(points[0], "%s", call.text.c_str()); break;
    case DrawKind::AABB: {
        // Rebuilt from opposite corners: with corners (0,0), (2,0), (2,1), (0,1), the bounds are
        // (0,0) and (2,1).
        b2AABB box;
        box.lowerBound = points[0];
        box.upperBound = points[2];
        draw.DrawAABB(&box, call.color);
        break;
    }
    case DrawKind::RoundPoint: draw.DrawRoundPoint(points[0], call.size, call.color); break;
    case DrawKind::Lines: draw.DrawLines(call.ends.data(), int32(call.ends.size()), call.placement); break;
    }
}
