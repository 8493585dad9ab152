/*
 * Turns the draw log of one frame into a flat list of lines and points for tests to search.
 * CaptureFrame runs the frame and converts its calls in drawing order; Select then narrows the
 * list by kind and colour.
 */
#include "tests/tutorial/drawn_primitives.h"

#include <gtest/gtest.h>

#include <cmath>

bool HasColor(const DrawnVertex& vertex, float r, float g, float b, float a)
{
    const float tolerance = 1e-3f;
    const b2Color& c = vertex.color;
    return std::fabs(c.r - r) < tolerance && std::fabs(c.g - g) < tolerance && std::fabs(c.b - b) < tolerance &&
           std::fabs(c.a - a) < tolerance;
}

namespace {

DrawnPrimitive Line(const b2Vec2& p1, const b2Color& c1, const b2Vec2& p2, const b2Color& c2)
{
    return DrawnPrimitive{DrawnKind::Line, {DrawnVertex{p1, c1}, DrawnVertex{p2, c2}}};
}

// A line batch's end in world coordinates: turned, then moved.
b2Vec2 Placed(const LinePlacement& placement, const b2Vec2& p)
{
    // b2Rot takes radians: 90 degrees becomes pi / 2, which turns (1, 0) into (0, 1) before the
    // move.
    const b2Rot turn(placement.degrees * b2_pi / 180.0f);
    return placement.position + b2Mul(turn, p);
}

} // namespace

std::vector<DrawnPrimitive> CaptureFrame(Test* test, Settings& settings, DrawLog* log)
{
    DrawLog own;
    // A caller's log is filled by the same frame the primitives come from, so both can be
    // compared.
    DrawLog& frame = log ? *log : own;
    RunFrame(test, settings, &frame);

    std::vector<DrawnPrimitive> primitives;
    const b2Color red(1.0f, 0.0f, 0.0f), green(0.0f, 1.0f, 0.0f);
    for (const DrawCall& call : frame.calls) {
        switch (call.kind) {
        case DrawKind::Lines:
            // Five ends give the pairs 0-1 and 2-3. Writing i + 1 on the left also keeps an empty
            // batch from wrapping an unsigned size() - 1.
            for (size_t i = 0; i + 1 < call.ends.size(); i += 2) {
                const LineEnd& a = call.ends[i];
                const LineEnd& b = call.ends[i + 1];
                primitives.push_back(Line(Placed(call.placement, a.p), a.color, Placed(call.placement, b.p), b.color));
            }
            break;
        case DrawKind::Segment:
            primitives.push_back(Line(call.points[0], call.color, call.points[1], call.color));
            break;
        case DrawKind::Transform: {
            const b2Transform& xf = call.transform;
            // Two arms of length 0.4: unrotated at (2, 3) they end at (2.4, 3) and (2, 3.4).
            primitives.push_back(Line(xf.p, red, xf.p + 0.4f * xf.q.GetXAxis(), red));
            primitives.push_back(Line(xf.p, green, xf.p + 0.4f * xf.q.GetYAxis(), green));
            break;
        }
        case DrawKind::Point:
        case DrawKind::RoundPoint:
            primitives.push_back(DrawnPrimitive{DrawnKind::Point, {DrawnVertex{call.points[0], call.color}}});
            break;
        default:
            break;
        }
    }
    return primitives;
}

std::vector<DrawnPrimitive> Select(const std::vector<DrawnPrimitive>& primitives, DrawnKind kind,
                                      float r, float g, float b, float a)
{
    std::vector<DrawnPrimitive> selected;
    for (const DrawnPrimitive& primitive : primitives) {
        if (primitive.kind != kind)
            continue;
        // One vertex of another colour rules the primitive out, so a line shading from red to
        // green is selected for neither.
        bool all = true;
        for (const DrawnVertex& v : primitive.vertices)
            all = all && HasColor(v, r, g, b, a);
        if (all)
            selected.push_back(primitive);
    }
    return selected;
}
