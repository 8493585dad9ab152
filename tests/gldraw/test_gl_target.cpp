// The OpenGL target draws what DebugDraw hands it as the classic renderer
// did: point sizes put back, half-colour fills under full-colour outlines,
// screen text that leaves the world projection alone, every kind of call
// the world makes, and the scenes' line batches and round points.
#include "gldraw/gl_target.h"
#include "tests/support/scene_driver.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(DebugDraw, PointSizeGoesBackToOne)
{
    DebugDraw draw;
    draw.DrawPoint(b2Vec2(1.0f, 2.0f), 10.0f, b2Color(1.0f, 1.0f, 1.0f));
    draw.Flush();
    GLfloat size = 0.0f;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 1.0f);
}

// Pixel colour at window pixel (x, y) with the origin at the bottom left.
b2Color PixelAt(int x, int y)
{
    GLfloat rgb[3];
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_FLOAT, rgb);
    return b2Color(rgb[0], rgb[1], rgb[2]);
}

void PixelProjection()
{
    glViewport(0, 0, 640, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 640, 0, 480, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

TEST(DebugDraw, SolidShapesAreHalfColourFillsUnderFullColourOutlines)
{
    PixelProjection();
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    DebugDraw draw;
    const b2Color colour(0.8f, 0.6f, 1.0f);
    b2Vec2 square[4] = {b2Vec2(10.5f, 10.5f), b2Vec2(60.5f, 10.5f), b2Vec2(60.5f, 60.5f), b2Vec2(10.5f, 60.5f)};
    draw.DrawSolidPolygon(square, 4, colour);
    draw.DrawSolidCircle(b2Vec2(200.5f, 100.5f), 40.0f, b2Vec2(1.0f, 0.0f), colour);
    // An opaque segment drawn afterwards keeps its own colour.
    draw.DrawSegment(b2Vec2(300.5f, 10.5f), b2Vec2(300.5f, 60.5f), b2Color(0.1f, 0.9f, 0.3f));
    draw.Flush();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);

    const float tolerance = 1.0f / 255.0f + 1e-4f;
    auto expectColour = [&](const b2Color& actual, float r, float g, float b, const char* what) {
        EXPECT_NEAR(actual.r, r, tolerance) << what;
        EXPECT_NEAR(actual.g, g, tolerance) << what;
        EXPECT_NEAR(actual.b, b, tolerance) << what;
    };
    // Inside: 0.5 * (0.5 * colour) + 0.5 * background.
    expectColour(PixelAt(35, 35), 0.25f * 0.8f + 0.1f, 0.25f * 0.6f + 0.2f, 0.25f * 1.0f + 0.3f, "polygon fill");
    expectColour(PixelAt(200, 80), 0.25f * 0.8f + 0.1f, 0.25f * 0.6f + 0.2f, 0.25f * 1.0f + 0.3f, "circle fill");
    expectColour(PixelAt(35, 10), 0.8f, 0.6f, 1.0f, "polygon outline");
    expectColour(PixelAt(220, 100), 0.8f, 0.6f, 1.0f, "circle axis");
    expectColour(PixelAt(300, 35), 0.1f, 0.9f, 0.3f, "segment");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(DebugDraw, ScreenTextLeavesTheWorldProjectionInPlace)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-10, 10, -10, 10, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    GLfloat before[16], after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, before);

    DebugDraw draw;
    draw.DrawString(5, 30, "text %d", 1);
    draw.Flush(); // the batched text is drawn under a projection of its own

    glGetFloatv(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(before[i], after[i]);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
}

TEST(DebugDraw, TheWorldsOwnDrawingReachesEveryCallKind)
{
    // A world with a circle, a box, an edge and a joint, drawn with every flag.
    b2World world(b2Vec2(0.0f, -10.0f));
    DebugDraw draw;
    draw.SetFlags(b2Draw::e_shapeBit | b2Draw::e_jointBit | b2Draw::e_aabbBit | b2Draw::e_centerOfMassBit);
    world.SetDebugDraw(&draw);

    b2BodyDef bd;
    b2Body* ground = world.CreateBody(&bd);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(-5, 0), b2Vec2(5, 0));
    ground->CreateFixture(&edge, 0.0f);
    bd.type = b2_dynamicBody;
    bd.position.Set(0, 3);
    b2Body* ball = world.CreateBody(&bd);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    ball->CreateFixture(&circle, 1.0f);
    bd.position.Set(2, 3);
    b2Body* box = world.CreateBody(&bd);
    b2PolygonShape square;
    square.SetAsBox(0.5f, 0.5f);
    box->CreateFixture(&square, 1.0f);
    b2RevoluteJointDef rd;
    rd.Initialize(ball, box, b2Vec2(1, 3));
    world.CreateJoint(&rd);

    DrawLog log;
    auto recording = std::make_unique<RecordingTarget>(log);
    world.DebugDraw();
    recording.reset();
    draw.Flush(); // nothing left in the batch for the tests that follow
    EXPECT_EQ(log.Count(DrawKind::SolidCircle), 1);
    EXPECT_EQ(log.Count(DrawKind::SolidPolygon), 1);
    EXPECT_GE(log.Count(DrawKind::Segment), 1);
    EXPECT_GE(log.Count(DrawKind::Point), 2);
    EXPECT_EQ(log.Count(DrawKind::Polygon), 3) << "one bounding box per fixture";
    EXPECT_EQ(log.Count(DrawKind::Transform), 3);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// What OpenGL receives in feedback mode while `draw` runs, under a world
// projection from (-10, -10) to (10, 10) on the 640 x 480 viewport: one
// entry per primitive, its kind and its vertices' window x, y and colour.
struct FedVertex
{
    float x, y;
    b2Color color;
};

struct Fed
{
    GLint token;
    std::vector<FedVertex> vertices;
};

std::vector<Fed> Feedback(const std::function<void()>& draw)
{
    glViewport(0, 0, 640, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-10, 10, -10, 10, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::vector<GLfloat> buffer(4096);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint count = glRenderMode(GL_RENDER);
    std::vector<Fed> fed;
    for (GLint i = 0; i < count;) {
        Fed primitive{GLint(buffer[i++]), {}};
        const bool oneVertex = primitive.token == GL_POINT_TOKEN || primitive.token == GL_BITMAP_TOKEN;
        int vertices = oneVertex ? 1 : 2;
        if (primitive.token == GL_POLYGON_TOKEN)
            vertices = int(buffer[i++]);
        for (int k = 0; k < vertices; ++k, i += 7)
            primitive.vertices.push_back(
                FedVertex{buffer[i], buffer[i + 1], b2Color(buffer[i + 3], buffer[i + 4], buffer[i + 5], buffer[i + 6])});
        fed.push_back(primitive);
    }
    return fed;
}

// World point to window pixel under Feedback's projection.
b2Vec2 Window(const b2Vec2& p) { return b2Vec2((p.x + 10.0f) * 32.0f, (p.y + 10.0f) * 24.0f); }

void ExpectAt(const FedVertex& v, const b2Vec2& world, const b2Color& colour)
{
    const b2Vec2 w = Window(world);
    EXPECT_NEAR(v.x, w.x, 1e-3f);
    EXPECT_NEAR(v.y, w.y, 1e-3f);
    EXPECT_NEAR(v.color.r, colour.r, 1e-3f);
    EXPECT_NEAR(v.color.g, colour.g, 1e-3f);
    EXPECT_NEAR(v.color.b, colour.b, 1e-3f);
    EXPECT_NEAR(v.color.a, colour.a, 1e-3f);
}

// A line batch is drawn at once, over what was gathered before it: its ends
// pair up into segments (an odd last end draws nothing), each end keeps its
// colour with its alpha, and the placement turns, then moves them. The
// model-view matrix is as it was afterwards, and blending is on.
TEST(GlTarget, LineBatchesArePairedPlacedAndDrawnOverWhatCameBefore)
{
    const b2Color red(1, 0, 0), green(0, 1, 0), translucent(1, 1, 1, 0.5f);
    const LineEnd ends[5] = {{b2Vec2(1, 0), red}, {b2Vec2(2, 0), green}, {b2Vec2(0, 1), translucent},
                             {b2Vec2(0, 2), translucent}, {b2Vec2(5, 5), red}};
    glDisable(GL_BLEND);
    DebugDraw draw;
    const std::vector<Fed> fed = Feedback([&] {
        draw.DrawSegment(b2Vec2(-5, -5), b2Vec2(-4, -4), green); // gathered first
        draw.DrawLines(ends, 5, LinePlacement{b2Vec2(3, 1), 90.0f});
        draw.Flush();
    });
    ASSERT_EQ(fed.size(), 3u);
    EXPECT_NE(fed[0].token, GL_POINT_TOKEN);
    ExpectAt(fed[0].vertices[0], b2Vec2(-5, -5), green);
    // Turned a quarter counter-clockwise about the origin, then moved by (3, 1).
    ExpectAt(fed[1].vertices[0], b2Vec2(3, 2), red);
    ExpectAt(fed[1].vertices[1], b2Vec2(3, 3), green);
    ExpectAt(fed[2].vertices[0], b2Vec2(2, 1), translucent);
    ExpectAt(fed[2].vertices[1], b2Vec2(1, 1), translucent);

    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(modelView[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "a translucent end blends";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A round point is drawn at once, smoothed, and leaves smoothing on and the
// point size at 1.
TEST(GlTarget, RoundPointsAreSmoothedAndLeaveSmoothingOn)
{
    glDisable(GL_POINT_SMOOTH);
    DebugDraw draw;
    const b2Color cyan(0, 1, 1);
    const std::vector<Fed> fed = Feedback([&] {
        draw.DrawRoundPoint(b2Vec2(2, -3), 5.0f, cyan);
        draw.Flush();
    });
    ASSERT_EQ(fed.size(), 1u);
    EXPECT_EQ(fed[0].token, GL_POINT_TOKEN);
    ExpectAt(fed[0].vertices[0], b2Vec2(2, -3), cyan);
    EXPECT_TRUE(glIsEnabled(GL_POINT_SMOOTH));
    GLfloat size = 0.0f;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 1.0f);
    glDisable(GL_POINT_SMOOTH);
}

// Text is laid out into the batch, not drawn at once: a segment drawn after
// it reaches OpenGL in the same flush, and the text arrives as quads on
// pixel edges in the text's colour (one per character that sets pixels),
// never as bitmaps.
TEST(GlTarget, TextJoinsTheBatchAsQuadsOnPixelEdges)
{
    const b2Color green(0, 1, 0), red(1, 0, 0);
    DebugDraw draw;
    const std::vector<Fed> fed = Feedback([&] {
        draw.DrawSegment(b2Vec2(-5, -5), b2Vec2(-4, -4), green);
        draw.DrawString(5, 30, "Te 1"); // three characters with pixels
        draw.DrawSegment(b2Vec2(4, 4), b2Vec2(5, 5), red);
        draw.Flush();
    });
    ASSERT_GE(fed.size(), 2u + 3u);
    ExpectAt(fed[0].vertices[0], b2Vec2(-5, -5), green);
    ExpectAt(fed[1].vertices[0], b2Vec2(4, 4), red);
    float area = 0.0f;
    for (size_t i = 2; i < fed.size(); ++i) {
        ASSERT_EQ(fed[i].token, GL_POLYGON_TOKEN) << i;
        const std::vector<FedVertex>& v = fed[i].vertices;
        for (const FedVertex& corner : v) {
            EXPECT_NEAR(corner.x, std::round(corner.x), 1e-3f);
            EXPECT_NEAR(corner.y, std::round(corner.y), 1e-3f);
            EXPECT_NEAR(corner.color.r, 0.9f, 1e-3f);
            EXPECT_NEAR(corner.color.g, 0.6f, 1e-3f);
            EXPECT_NEAR(corner.color.b, 0.6f, 1e-3f);
            EXPECT_NEAR(corner.y, 480.0f - 30.0f, 13.0f) << "on the text's line";
        }
        for (size_t k = 0; k < v.size(); ++k) // shoelace
            area += 0.5f * (v[k].x * v[(k + 1) % v.size()].y - v[(k + 1) % v.size()].x * v[k].y);
    }
    // Three glyph rectangles of at most 8 x 13 pixels each, and at least one row.
    EXPECT_GT(std::fabs(area), 3.0f);
    EXPECT_LE(std::fabs(area), 3.0f * 8.0f * 13.0f);
}

// A line drawn again in a later batch is one quad (two triangles) over the
// pixels its glyphs cover, wherever it is drawn from then on.
TEST(GlTarget, ALineDrawnAgainIsOneQuad)
{
    DebugDraw draw;
    const char* line = "Drawn again: 1 quad";
    auto glyphs = [&](int x, int y) {
        return Feedback([&] {
            draw.DrawString(x, y, "%s", line);
            draw.Flush();
        });
    };
    const std::vector<Fed> first = glyphs(5, 30);
    ASSERT_EQ(first.size(), 2u * 16u) << "two triangles for each character that sets pixels";
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const Fed& glyph : first)
        for (const FedVertex& v : glyph.vertices) {
            left = std::min(left, v.x);
            right = std::max(right, v.x);
            bottom = std::min(bottom, v.y);
            top = std::max(top, v.y);
        }
    // Drawn twice for real: a line is kept only where pixels are drawn.
    for (int i = 0; i < 2; ++i) {
        draw.DrawString(5, 30, "%s", line);
        draw.Flush();
    }
    for (int shift : {0, 40}) {
        const std::vector<Fed> again = glyphs(5 + shift, 30 + shift);
        ASSERT_EQ(again.size(), 2u) << "shifted by " << shift;
        auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
        for (const Fed& triangle : again)
            for (const FedVertex& v : triangle.vertices) {
                EXPECT_TRUE(near(v.x, left + float(shift)) || near(v.x, right + float(shift))) << v.x;
                EXPECT_TRUE(near(v.y, bottom - float(shift)) || near(v.y, top - float(shift))) << v.y;
            }
    }
}

} // namespace
