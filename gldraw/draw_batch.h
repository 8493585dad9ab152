// Gathers the renderer's primitives and text and sends them to OpenGL in a
// few array draw calls, leaving exactly the pixels that drawing each of them
// as it comes would leave.
//
// How order is kept: every primitive takes the next place in the drawing
// order. When the flush draws its groups (segments, points by size, text,
// fills) in an order the places do not follow, each place is written into
// its vertices as a depth (later is nearer): opaque primitives (segments,
// points, text) are drawn first with the depth test and depth writes on, so
// at each pixel the latest of them wins whatever order they are sent in; the
// translucent fills are then blended in their own order, each only where no
// later opaque primitive covers the pixel. The result is the painter's
// result: a pixel ends as the last opaque primitive over it with every later
// fill blended on top. When the groups come in drawing order already (text
// alone, say), the depth buffer is left alone.
//
// What the batch draws lies where it would have when it was handed over:
// the view (projection, model-view and viewport) in force at the first
// primitive after a flush is kept and put back for the drawing if it changed
// since. Primitives that lie wholly outside that view (with a margin for line
// width and point size) are dropped as they come: they would leave no pixel,
// and a scene such as a long tiled ground mostly lies off screen.
//
// Text is laid out at once into window pixels from GLUT's own glyphs
// (gldraw/bitmap_font.h), a textured quad per character, or one for a whole
// line the font keeps.
//
// Needs a depth buffer of its own use: a flush that orders by depth clears
// it. Anything drawn with OpenGL directly must be preceded by Flush(), so
// that what was gathered before lands under it.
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
    // A fill with the outline of the same vertices drawn over it.
    void FillWithOutline(const b2Vec2* vertices, int32 count, const b2Color& fill, float alpha,
                         const b2Color& outline);
    // One segment, each end with its own colour.
    void Segment(const b2Vec2& p1, const b2Color& c1, const b2Vec2& p2, const b2Color& c2);
    void Point(const b2Vec2& p, float size, const b2Color& color);
    // Text from a raster position in window pixels (origin bottom left), as
    // GLUT's 8 x 13 bitmap font draws it there, in a window of this size.
    // False when the font's glyphs are not available: nothing was taken.
    bool Text(float rasterX, float rasterY, const char* text, const b2Color& color, int windowWidth,
              int windowHeight);

    // Draws everything gathered so far.
    void Flush();

private:
    struct Vertex
    {
        float x, y, z;
        float r, g, b, a;
    };
    struct TextVertex
    {
        float x, y, z;
        float r, g, b, a;
        float s, t; // in the glyph texture
    };
    // The places one group of primitives took, first and last.
    struct Places
    {
        uint32_t first = UINT32_MAX, last = 0;
        void Add(uint32_t place);
        bool Empty() const { return first > last; }
    };
    // Vertices and the primitives over them, by index: the outline of a
    // polygon shares its corners, and so does its fill.
    struct Indexed
    {
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
        bool Empty() const { return indices.empty(); }
        void Clear()
        {
            vertices.clear();
            indices.clear();
        }
    };
    struct PointRun
    {
        float size;
        std::vector<Vertex> vertices;
        Places places;
    };
    // The projection, model-view and viewport primitives were handed over in,
    // and where they put world points on screen.
    struct View
    {
        float projection[16], modelView[16];
        int viewport[4];
        bool affine;         // the clip position does not depend on w
        float toPixels[6];   // world x, y to pixels from the viewport's centre
        float halfWidth, halfHeight;
        float lineWidth;
        bool operator==(const View& other) const;
    };

    void Open();
    // The primitives, known to reach into the view.
    void AddFill(const b2Vec2* vertices, int32 count, const b2Color& color, float alpha);
    void AddLoop(const b2Vec2* vertices, int32 count, const b2Color& color);
    void AddSegment(const b2Vec2& p1, const b2Color& c1, const b2Vec2& p2, const b2Color& c2);
    uint32_t NextPlace();
    float Depth(uint32_t place) const;
    bool OutsideView(const b2Vec2* vertices, int32 count, float reach) const;
    bool NeedsDepth() const;
    void DrawWorld(unsigned mode, const std::vector<Vertex>& vertices);
    void DrawWorld(unsigned mode, const Indexed& primitives);
    void DrawText(const View& now);
    static View CurrentView();
    static void Apply(const View& view);

    Indexed m_fills;                // triangles
    Indexed m_segments;             // pairs
    std::vector<PointRun> m_points; // one run per point size seen
    std::vector<TextVertex> m_text; // glyph quads in window pixels
    Places m_fillPlaces, m_segmentPlaces, m_textPlaces;
    int m_textWidth = 0, m_textHeight = 0; // the window text is drawn in
    bool m_open = false;            // something gathered since the last flush
    View m_view;                    // as at the first primitive since then
    uint32_t m_order = 0;           // places taken since then
};

// The one batch every DebugDraw shares (the program draws on one thread).
DrawBatch& SharedDrawBatch();

// Whether the current context has the depth buffer batching needs (asked
// once).
bool DepthBufferAvailable();
