/*
 * Forwards the physics world's debug drawing, and the scenes' own text, boxes and line batches, to
 * one installed target. That target is a single pointer shared by all DebugDraw objects, so
 * installing another redirects them all at once. Most calls pass their arguments straight through;
 * text is first formatted and a box first expanded into corners. With no target installed, each
 * call returns without effect.
 */
#include "framework/debug_draw.h"

#include "framework/settings.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Not owned: nothing here deletes it, so a target must outlive its installation or be replaced
// with null first.
DrawTarget* installedTarget = nullptr;

// Includes the terminating zero, so at most 127 characters of a string are shown.
const int k_textBufferSize = 128;

} // namespace

void SetDrawTarget(DrawTarget* target) { installedTarget = target; }
DrawTarget* CurrentDrawTarget() { return installedTarget; }

uint32 DrawFlags(const Settings& settings)
{
    uint32 flags = 0;
    // Each setting must be 0 or 1 for the sum to act as a bitwise OR: shapes and centres of mass
    // alone give 1 + 16 = 17.
    flags += settings.drawShapes * b2Draw::e_shapeBit;
    flags += settings.drawJoints * b2Draw::e_jointBit;
    flags += settings.drawAABBs * b2Draw::e_aabbBit;
    flags += settings.drawCOMs * b2Draw::e_centerOfMassBit;
    return flags;
}

void DebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color)
{
    if (installedTarget)
        installedTarget->Polygon(vertices, vertexCount, color);
}

void DebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color)
{
    if (installedTarget)
        installedTarget->SolidPolygon(vertices, vertexCount, color);
}

void DebugDraw::DrawCircle(const b2Vec2& center, float32 radius, const b2Color& color)
{
    if (installedTarget)
        installedTarget->Circle(center, radius, color);
}

void DebugDraw::DrawSolidCircle(const b2Vec2& center, float32 radius, const b2Vec2& axis, const b2Color& color)
{
    if (installedTarget)
        installedTarget->SolidCircle(center, radius, axis, color);
}

void DebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color)
{
    if (installedTarget)
        installedTarget->Segment(p1, p2, color);
}

void DebugDraw::DrawTransform(const b2Transform& xf)
{
    if (installedTarget)
        installedTarget->Transform(xf);
}

void DebugDraw::DrawPoint(const b2Vec2& p, float32 size, const b2Color& color)
{
    if (installedTarget)
        installedTarget->Point(p, size, color);
}

void DebugDraw::DrawRoundPoint(const b2Vec2& p, float32 size, const b2Color& color)
{
    if (installedTarget)
        installedTarget->RoundPoint(p, size, color);
}

void DebugDraw::DrawLines(const LineEnd* ends, int32 count, const LinePlacement& placement)
{
    if (installedTarget)
        installedTarget->Lines(ends, count, placement);
}

// Text is formatted only when there is a target to take it.
void DebugDraw::DrawString(int x, int y, const char* format, ...)
{
    if (!installedTarget)
        return;
    char buffer[k_textBufferSize];
    va_list args;
    va_start(args, format);
    // Longer text is cut to fit and still terminated.
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    installedTarget->ScreenText(x, y, buffer);
}

void DebugDraw::DrawString(const b2Vec2& p, const char* format, ...)
{
    if (!installedTarget)
        return;
    char buffer[k_textBufferSize];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    // The buffer dies on return, so a target that defers text must copy it.
    installedTarget->WorldText(p, buffer);
}

void DebugDraw::DrawAABB(b2AABB* aabb, const b2Color& color)
{
    if (!installedTarget)
        return;
    // Counter-clockwise from the lower left: bounds (0,0) and (2,1) give (0,0), (2,0), (2,1),
    // (0,1).
    const b2Vec2 corners[4] = {
        b2Vec2(aabb->lowerBound.x, aabb->lowerBound.y),
        b2Vec2(aabb->upperBound.x, aabb->lowerBound.y),
        b2Vec2(aabb->upperBound.x, aabb->upperBound.y),
        b2Vec2(aabb->lowerBound.x, aabb->upperBound.y),
    };
    installedTarget->Box(corners, color);
}

void DebugDraw::Flush()
{
    // Reaches only the current target, so flush before installing another.
    if (installedTarget)
        installedTarget->Flush();
}
