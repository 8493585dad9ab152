#include "gldraw/draw_batch.h"

#include "gldraw/bitmap_font.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace {

// Depth steps between consecutive places in the drawing order: 16 steps of a
// 24-bit depth buffer, far more than rounding can blur.
const float k_depthStep = 1.0f / float(1 << 20);
const uint32_t k_placesPerFlush = (1u << 20) - 1;

// Pixels a primitive may reach beyond its vertices: half its width and one
// for rasterization's rounding. OpenGL clips to the viewport itself; the
// margin only spares primitives a renderer might widen past it.
float Reach(float size) { return 0.5f * size + 1.0f; }

// glOrtho(0, width, 0, height, -1, 1): window pixels, origin bottom left.
void WindowProjection(int width, int height, float m[16])
{
    std::fill(m, m + 16, 0.0f);
    m[0] = 2.0f / float(width);
    m[5] = 2.0f / float(height);
    m[10] = -1.0f;
    m[12] = -1.0f;
    m[13] = -1.0f;
    m[15] = 1.0f;
}

} // namespace

DrawBatch& SharedDrawBatch()
{
    static DrawBatch batch;
    return batch;
}

void DrawBatch::Places::Add(uint32_t place)
{
    first = std::min(first, place);
    last = std::max(last, place);
}

bool DrawBatch::View::operator==(const View& other) const
{
    return memcmp(projection, other.projection, sizeof projection) == 0 &&
           memcmp(modelView, other.modelView, sizeof modelView) == 0 &&
           memcmp(viewport, other.viewport, sizeof viewport) == 0;
}

DrawBatch::View DrawBatch::CurrentView()
{
    View view;
    glGetFloatv(GL_PROJECTION_MATRIX, view.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, view.modelView);
    glGetIntegerv(GL_VIEWPORT, view.viewport);
    glGetFloatv(GL_LINE_WIDTH, &view.lineWidth);

    // clip = projection * model-view, column-major.
    float clip[16];
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += view.projection[k * 4 + row] * view.modelView[column * 4 + k];
            clip[column * 4 + row] = sum;
        }
    view.halfWidth = 0.5f * float(view.viewport[2]);
    view.halfHeight = 0.5f * float(view.viewport[3]);
    // A world point's place on screen follows from its x and y alone when
    // neither w nor x and y depend on anything else (the views here are
    // orthographic, z only orders).
    const float w = clip[15];
    view.affine = clip[3] == 0.0f && clip[7] == 0.0f && clip[11] == 0.0f && clip[8] == 0.0f &&
                  clip[9] == 0.0f && w > 0.0f && view.halfWidth > 0.0f && view.halfHeight > 0.0f;
    if (view.affine) {
        const float sx = view.halfWidth / w, sy = view.halfHeight / w;
        const float toPixels[6] = {clip[0] * sx, clip[4] * sx, clip[12] * sx,
                                   clip[1] * sy, clip[5] * sy, clip[13] * sy};
        std::copy(toPixels, toPixels + 6, view.toPixels);
    }
    return view;
}

void DrawBatch::Apply(const View& view)
{
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(view.projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view.modelView);
    glMatrixMode(GLenum(mode));
    glViewport(view.viewport[0], view.viewport[1], view.viewport[2], view.viewport[3]);
}

void DrawBatch::Open()
{
    if (m_open)
        return;
    m_view = CurrentView();
    m_open = true;
}

// The next place in the drawing order.
uint32_t DrawBatch::NextPlace()
{
    if (m_order == k_placesPerFlush) {
        Flush(); // what follows lands on top of it, as it should
        Open();
    }
    return ++m_order;
}

// A place as an eye-space z. Window depth starts just below the cleared 1.0
// and falls with every place; under the view's orthographic projection
// (near -1, far 1) z = 1 - 2 * depth.
float DrawBatch::Depth(uint32_t place) const
{
    const float depth = 1.0f - float(place) * k_depthStep;
    return 1.0f - 2.0f * depth;
}

// Whether all the vertices lie beyond one side of the view, grown by reach
// pixels: then the primitive leaves no pixel.
bool DrawBatch::OutsideView(const b2Vec2* vertices, int32 count, float reach) const
{
    if (!m_view.affine)
        return false;
    const float* m = m_view.toPixels;
    const float right = m_view.halfWidth + reach, top = m_view.halfHeight + reach;
    unsigned common = ~0u;
    for (int32 i = 0; i < count && common != 0; ++i) {
        const float x = m[0] * vertices[i].x + m[1] * vertices[i].y + m[2];
        const float y = m[3] * vertices[i].x + m[4] * vertices[i].y + m[5];
        unsigned sides = 0;
        sides |= x < -right ? 1u : 0u;
        sides |= x > right ? 2u : 0u;
        sides |= y < -top ? 4u : 0u;
        sides |= y > top ? 8u : 0u;
        common &= sides;
    }
    return common != 0;
}

void DrawBatch::Fill(const b2Vec2* vertices, int32 count, const b2Color& color, float alpha)
{
    Open();
    if (count >= 3 && !OutsideView(vertices, count, Reach(1.0f)))
        AddFill(vertices, count, color, alpha);
}

void DrawBatch::Loop(const b2Vec2* vertices, int32 count, const b2Color& color)
{
    Open();
    if (count >= 2 && !OutsideView(vertices, count, Reach(m_view.lineWidth)))
        AddLoop(vertices, count, color);
}

void DrawBatch::FillWithOutline(const b2Vec2* vertices, int32 count, const b2Color& fill, float alpha,
                                const b2Color& outline)
{
    Open();
    if (count < 2 || OutsideView(vertices, count, std::max(Reach(1.0f), Reach(m_view.lineWidth))))
        return;
    if (count >= 3)
        AddFill(vertices, count, fill, alpha);
    AddLoop(vertices, count, outline);
}

void DrawBatch::Segment(const b2Vec2& p1, const b2Color& c1, const b2Vec2& p2, const b2Color& c2)
{
    Open();
    const b2Vec2 ends[2] = {p1, p2};
    if (!OutsideView(ends, 2, Reach(m_view.lineWidth)))
        AddSegment(p1, c1, p2, c2);
}

void DrawBatch::AddFill(const b2Vec2* vertices, int32 count, const b2Color& color, float alpha)
{
    const uint32_t place = NextPlace();
    m_fillPlaces.Add(place);
    const float z = Depth(place);
    const uint32_t first = uint32_t(m_fills.vertices.size());
    for (int32 i = 0; i < count; ++i)
        m_fills.vertices.push_back(Vertex{vertices[i].x, vertices[i].y, z, color.r, color.g, color.b, alpha});
    for (int32 i = 1; i + 1 < count; ++i) {
        m_fills.indices.push_back(first);
        m_fills.indices.push_back(first + uint32_t(i));
        m_fills.indices.push_back(first + uint32_t(i + 1));
    }
}

// As a line loop: the segments between neighbours and back to the first
// (two vertices give the same segment twice). They take one place: they
// only meet where their ends touch, in the same colour.
void DrawBatch::AddLoop(const b2Vec2* vertices, int32 count, const b2Color& color)
{
    const uint32_t place = NextPlace();
    m_segmentPlaces.Add(place);
    const float z = Depth(place);
    const uint32_t first = uint32_t(m_segments.vertices.size());
    for (int32 i = 0; i < count; ++i)
        m_segments.vertices.push_back(Vertex{vertices[i].x, vertices[i].y, z, color.r, color.g, color.b, 1.0f});
    for (int32 i = 0; i < count; ++i) {
        m_segments.indices.push_back(first + uint32_t(i));
        m_segments.indices.push_back(first + uint32_t((i + 1) % count));
    }
}

void DrawBatch::AddSegment(const b2Vec2& p1, const b2Color& c1, const b2Vec2& p2, const b2Color& c2)
{
    const uint32_t place = NextPlace();
    m_segmentPlaces.Add(place);
    const float z = Depth(place);
    const uint32_t first = uint32_t(m_segments.vertices.size());
    m_segments.vertices.push_back(Vertex{p1.x, p1.y, z, c1.r, c1.g, c1.b, 1.0f});
    m_segments.vertices.push_back(Vertex{p2.x, p2.y, z, c2.r, c2.g, c2.b, 1.0f});
    m_segments.indices.push_back(first);
    m_segments.indices.push_back(first + 1);
}

void DrawBatch::Point(const b2Vec2& p, float size, const b2Color& color)
{
    Open();
    if (OutsideView(&p, 1, Reach(size)))
        return;
    PointRun* run = nullptr;
    for (PointRun& candidate : m_points)
        if (candidate.size == size)
            run = &candidate;
    if (!run) {
        m_points.push_back(PointRun{size, {}, {}});
        run = &m_points.back();
    }
    const uint32_t place = NextPlace();
    run->places.Add(place);
    run->vertices.push_back(Vertex{p.x, p.y, Depth(place), color.r, color.g, color.b, 1.0f});
}

bool DrawBatch::Text(float rasterX, float rasterY, const char* text, const b2Color& color, int windowWidth,
                     int windowHeight)
{
    BitmapFont& font = SharedBitmapFont();
    if (!font.Ready() || windowWidth <= 0 || windowHeight <= 0)
        return false;
    Open();
    const uint32_t place = NextPlace();
    m_textPlaces.Add(place);
    const float z = Depth(place);
    auto addQuad = [&](const BitmapFont::Quad& q) {
        auto corner = [&](int x, int y, float s, float t) {
            m_text.push_back(TextVertex{float(x), float(y), z, color.r, color.g, color.b, 1.0f, s, t});
        };
        corner(q.x0, q.y0, q.s0, q.t0);
        corner(q.x1, q.y0, q.s1, q.t0);
        corner(q.x1, q.y1, q.s1, q.t1);
        corner(q.x0, q.y1, q.s0, q.t1);
    };
    BitmapFont::Quad line;
    if (font.LineQuad(rasterX, rasterY, text, &line))
        addQuad(line);
    else
        font.ForEachGlyph(rasterX, rasterY, text, addQuad);
    m_textWidth = windowWidth;
    m_textHeight = windowHeight;
    return true;
}

// Whether the groups, drawn in the flush's order, would break the drawing
// order somewhere: then the depth buffer keeps it.
bool DrawBatch::NeedsDepth() const
{
    uint32_t last = 0;
    bool broken = false;
    auto follow = [&](const Places& group) {
        if (group.Empty())
            return;
        broken = broken || group.first <= last;
        last = group.last;
    };
    follow(m_segmentPlaces);
    for (const PointRun& run : m_points)
        follow(run.places);
    follow(m_textPlaces);
    follow(m_fillPlaces);
    return broken;
}

void DrawBatch::DrawWorld(unsigned mode, const std::vector<Vertex>& vertices)
{
    if (vertices.empty())
        return;
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &vertices[0].x);
    glColorPointer(4, GL_FLOAT, sizeof(Vertex), &vertices[0].r);
    glDrawArrays(mode, 0, GLsizei(vertices.size()));
}

// Each vertex is transformed once however many primitives share it; the
// range spares OpenGL a pass over the indices to find it.
void DrawBatch::DrawWorld(unsigned mode, const Indexed& primitives)
{
    if (primitives.Empty())
        return;
    const std::vector<Vertex>& vertices = primitives.vertices;
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &vertices[0].x);
    glColorPointer(4, GL_FLOAT, sizeof(Vertex), &vertices[0].r);
    glDrawRangeElements(mode, 0, GLuint(vertices.size() - 1), GLsizei(primitives.indices.size()), GL_UNSIGNED_INT,
                        primitives.indices.data());
}

// The text's glyphs, under a projection of window pixels over the whole
// window: like bitmaps, they are not clipped to the view. A glyph's quad lies
// on pixel edges, so each pixel centre samples its own texel; the glyph's
// transparent texels are discarded.
void DrawBatch::DrawText(const View& now)
{
    View window = now;
    WindowProjection(m_textWidth, m_textHeight, window.projection);
    std::fill(window.modelView, window.modelView + 16, 0.0f);
    for (int i = 0; i < 16; i += 5)
        window.modelView[i] = 1.0f;
    const int viewport[4] = {0, 0, m_textWidth, m_textHeight};
    std::copy(viewport, viewport + 4, window.viewport);
    Apply(window);
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, SharedBitmapFont().Texture());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(TextVertex), &m_text[0].x);
    glColorPointer(4, GL_FLOAT, sizeof(TextVertex), &m_text[0].r);
    glTexCoordPointer(2, GL_FLOAT, sizeof(TextVertex), &m_text[0].s);
    glDrawArrays(GL_QUADS, 0, GLsizei(m_text.size()));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glPopAttrib();
}

void DrawBatch::Flush()
{
    if (!m_open)
        return;
    m_open = false;
    bool pointsGathered = false;
    for (const PointRun& run : m_points)
        pointsGathered = pointsGathered || !run.vertices.empty();
    if (m_fills.Empty() && m_segments.Empty() && m_text.empty() && !pointsGathered) {
        m_order = 0;
        return;
    }

    const View now = CurrentView();
    const bool moved = !(now == m_view);
    if (moved)
        Apply(m_view);
    // Depth orders this flush's primitives only: whatever was drawn before
    // lies under all of them anyway.
    const bool depth = NeedsDepth();
    if (depth) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);

    DrawWorld(GL_LINES, m_segments);
    if (pointsGathered) {
        for (const PointRun& run : m_points) {
            if (run.vertices.empty())
                continue;
            glPointSize(run.size);
            DrawWorld(GL_POINTS, run.vertices);
        }
        glPointSize(1.0f);
    }
    if (!m_text.empty()) {
        DrawText(now);
        SharedBitmapFont().BatchDrawn();
    }

    if (!m_fills.Empty()) {
        if (!m_text.empty())
            Apply(m_view);
        // Blending stays on, as the immediate path leaves it: everything else
        // drawn is opaque, which these factors leave as it is.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawWorld(GL_TRIANGLES, m_fills);
        glDepthMask(GL_TRUE);
    }

    if (depth)
        glDisable(GL_DEPTH_TEST);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (moved || !m_text.empty())
        Apply(now);

    m_fills.Clear();
    m_segments.Clear();
    m_text.clear();
    for (PointRun& run : m_points) {
        run.vertices.clear(); // the runs keep their sizes and memory
        run.places = Places();
    }
    m_fillPlaces = m_segmentPlaces = m_textPlaces = Places();
    m_order = 0;
}

bool DepthBufferAvailable()
{
    static const bool available = [] {
        GLint bits = 0;
        glGetIntegerv(GL_DEPTH_BITS, &bits);
        return bits >= 16;
    }();
    return available;
}
