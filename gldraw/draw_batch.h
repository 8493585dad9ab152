// Gathers the renderer's primitives and sends them to OpenGL in a few array
// draw calls, leaving exactly the pixels that drawing each primitive as it
// comes would leave.
//
// How order is kept: every primitive takes the next place in the drawing
// order, written into its vertices as a depth (later is nearer). Opaque
// primitives (segments, points) are drawn first with the depth test and depth
// writes on, so at each pixel the latest of them wins whatever order they are
// sent in; that lets them be grouped by kind and point size. The translucent
// fills are then blended in their own order, each only where no later opaque
// primitive covers the pixel. The result is the painter's result: a pixel
// ends as the last opaque primitive over it with every later fill blended on
// top.
//
// Primitives wholly outside the viewport (with a margin for line width and
// point size) are dropped at the flush: they would leave no pixel, and a
// scene such as a long tiled ground mostly lies off screen.
//
// Needs a depth buffer of its own use: each flush clears it. Anything drawn
// with OpenGL directly must be preceded by Flush(), so that what was gathered
// before lands under it.
#pragma once

#include "physics/compat.h"

#include <cstdint>
#include <vector>

class DrawBatch
{
public:
    // A triangle fan over the vertices, in colour (r, g, b, a).
    void Fill(const b2Vec2* vertices, int32 count, const b2Color& color, float alpha);
    // The closed outline through the vertices.
    void Loop(const b2Vec2* vertices, int32 count, const b2Color& color);
    // One segment, each end with its own colour.
    void Segment(const b2Vec2& p1, const b2Color& c1, const b2Vec2& p2, const b2Color& c2);
    void Point(const b2Vec2& p, float size, const b2Color& color);

    // Draws everything gathered so far.
    void Flush();

private:
    struct Vertex
    {
        float x, y, z;
        float r, g, b, a;
    };
    struct PointRun
    {
        float size;
        std::vector<Vertex> vertices;
    };

    float NextDepth();
    void DropPrimitivesOutsideTheView();
    static void DrawArrays(unsigned mode, const std::vector<Vertex>& vertices);

    std::vector<Vertex> m_fills;    // triangles
    std::vector<Vertex> m_segments; // pairs
    std::vector<PointRun> m_points; // one run per point size seen
    int32 m_pointCount = 0;
    uint32_t m_order = 0;           // places taken since the last flush
};

// The one batch every DebugDraw shares (the program draws on one thread).
DrawBatch& SharedDrawBatch();

// Whether the current context has the depth buffer batching needs (asked
// once).
bool DepthBufferAvailable();
