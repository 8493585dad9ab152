#include "framework/draw_batch.h"

#include <GL/gl.h>

namespace {

// Depth steps between consecutive places in the drawing order: 16 steps of a
// 24-bit depth buffer, far more than rounding can blur.
const float k_depthStep = 1.0f / float(1 << 20);
const uint32_t k_placesPerFlush = (1u << 20) - 1;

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

    if (!m_fills.empty()) {
        // Blending stays on, as the immediate path leaves it: everything else
        // drawn is opaque, which these factors leave as it is.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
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
