#include "gldraw/draw_batch.h"

#include <GL/gl.h>

namespace {

// Depth steps between consecutive places in the drawing order: 16 steps of a
// 24-bit depth buffer, far more than rounding can blur.
const float k_depthStep = 1.0f / float(1 << 20);
const uint32_t k_placesPerFlush = (1u << 20) - 1;

// Where vertices land relative to the viewport, under the matrices the
// flush draws with.
class ViewportSides
{
public:
    ViewportSides()
    {
        float projection[16], modelView[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                    sum += projection[k * 4 + row] * modelView[column * 4 + k];
                m_clip[column * 4 + row] = sum;
            }
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        m_halfWidth = 0.5f * float(viewport[2]);
        m_halfHeight = 0.5f * float(viewport[3]);
    }

    // One bit for each side of the viewport, grown by margin pixels, that
    // the vertex lies beyond; none when that cannot be told.
    template <typename Vertex>
    unsigned Beyond(const Vertex& v, float margin) const
    {
        const float* m = m_clip;
        const float w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
        if (!(w > 0.0f) || m_halfWidth <= 0.0f || m_halfHeight <= 0.0f)
            return 0;
        // Pixels from the viewport's centre.
        const float x = (m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12]) / w * m_halfWidth;
        const float y = (m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13]) / w * m_halfHeight;
        unsigned sides = 0;
        sides |= x < -(m_halfWidth + margin) ? 1u : 0u;
        sides |= x > m_halfWidth + margin ? 2u : 0u;
        sides |= y < -(m_halfHeight + margin) ? 4u : 0u;
        sides |= y > m_halfHeight + margin ? 8u : 0u;
        return sides;
    }

private:
    float m_clip[16]; // projection * model-view, column-major
    float m_halfWidth, m_halfHeight;
};

// Keeps the primitives of n consecutive vertices that may reach into the
// viewport: a primitive whose vertices all lie beyond one side leaves no pixel.
template <int n, typename Vertex>
void KeepInView(std::vector<Vertex>& vertices, const ViewportSides& view, float margin)
{
    size_t kept = 0;
    for (size_t first = 0; first + n <= vertices.size(); first += n) {
        unsigned common = ~0u;
        for (int k = 0; k < n && common != 0; ++k)
            common &= view.Beyond(vertices[first + k], margin);
        if (common != 0)
            continue;
        for (int k = 0; k < n; ++k)
            vertices[kept + k] = vertices[first + k];
        kept += n;
    }
    vertices.resize(kept);
}

// Pixels a primitive may reach beyond its vertices: half its width and one
// for rasterization's rounding. OpenGL clips to the viewport itself; the
// margin only spares primitives a renderer might widen past it.
float Reach(float size) { return 0.5f * size + 1.0f; }

} // namespace

DrawBatch& SharedDrawBatch()
{
    static DrawBatch batch;
    return batch;
}

// The next place in the drawing order as an eye-space z. Window depth starts
// just below the cleared 1.0 and falls with every place; under the view's
// orthographic projection (near -1, far 1) z = 1 - 2 * depth.
float DrawBatch::NextDepth()
{
    if (m_order == k_placesPerFlush)
        Flush(); // what follows lands on top of it, as it should
    ++m_order;
    float depth = 1.0f - float(m_order) * k_depthStep;
    return 1.0f - 2.0f * depth;
}

void DrawBatch::Fill(const b2Vec2* vertices, int32 count, const b2Color& color, float alpha)
{
    if (count < 3)
        return;
    const float z = NextDepth();
    auto vertex = [&](const b2Vec2& v) { return Vertex{v.x, v.y, z, color.r, color.g, color.b, alpha}; };
    for (int32 i = 1; i + 1 < count; ++i) {
        m_fills.push_back(vertex(vertices[0]));
        m_fills.push_back(vertex(vertices[i]));
        m_fills.push_back(vertex(vertices[i + 1]));
    }
}

void DrawBatch::Loop(const b2Vec2* vertices, int32 count, const b2Color& color)
{
    // As a line loop: the segments between neighbours and back to the first
    // (two vertices give the same segment twice, one vertex nothing).
    if (count < 2)
        return;
    for (int32 i = 0; i < count; ++i)
        Segment(vertices[i], color, vertices[(i + 1) % count], color);
}

void DrawBatch::Segment(const b2Vec2& p1, const b2Color& c1, const b2Vec2& p2, const b2Color& c2)
{
    const float z = NextDepth();
    m_segments.push_back(Vertex{p1.x, p1.y, z, c1.r, c1.g, c1.b, 1.0f});
    m_segments.push_back(Vertex{p2.x, p2.y, z, c2.r, c2.g, c2.b, 1.0f});
}

void DrawBatch::Point(const b2Vec2& p, float size, const b2Color& color)
{
    PointRun* run = nullptr;
    for (PointRun& candidate : m_points)
        if (candidate.size == size)
            run = &candidate;
    if (!run) {
        m_points.push_back(PointRun{size, {}});
        run = &m_points.back();
    }
    run->vertices.push_back(Vertex{p.x, p.y, NextDepth(), color.r, color.g, color.b, 1.0f});
    ++m_pointCount;
}

void DrawBatch::DropPrimitivesOutsideTheView()
{
    const ViewportSides view;
    float lineWidth = 1.0f;
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    KeepInView<3>(m_fills, view, Reach(1.0f));
    KeepInView<2>(m_segments, view, Reach(lineWidth));
    for (PointRun& run : m_points)
        KeepInView<1>(run.vertices, view, Reach(run.size));
}

void DrawBatch::DrawArrays(unsigned mode, const std::vector<Vertex>& vertices)
{
    if (vertices.empty())
        return;
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &vertices[0].x);
    glColorPointer(4, GL_FLOAT, sizeof(Vertex), &vertices[0].r);
    glDrawArrays(mode, 0, GLsizei(vertices.size()));
}

void DrawBatch::Flush()
{
    if (m_fills.empty() && m_segments.empty() && m_pointCount == 0)
        return;
    const bool hadFills = !m_fills.empty();
    DropPrimitivesOutsideTheView();
    m_pointCount = 0;
    for (const PointRun& run : m_points)
        m_pointCount += int32(run.vertices.size());
    // Depth orders this flush's primitives only: whatever was drawn before
    // lies under all of them anyway.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);

    DrawArrays(GL_LINES, m_segments);
    if (m_pointCount > 0) {
        for (const PointRun& run : m_points) {
            if (run.vertices.empty())
                continue;
            glPointSize(run.size);
            DrawArrays(GL_POINTS, run.vertices);
        }
        glPointSize(1.0f);
    }

    if (hadFills) {
        // Blending stays on, as the immediate path leaves it: everything else
        // drawn is opaque, which these factors leave as it is.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (!m_fills.empty()) {
        glDepthMask(GL_FALSE);
        DrawArrays(GL_TRIANGLES, m_fills);
        glDepthMask(GL_TRUE);
    }

    glDisable(GL_DEPTH_TEST);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    m_fills.clear();
    m_segments.clear();
    for (PointRun& run : m_points)
        run.vertices.clear(); // the runs keep their sizes and memory
    m_pointCount = 0;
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
