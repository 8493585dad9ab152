#include "gldraw/gl_target.h"
#include "tests/support/scene_driver.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include <string>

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

TEST(DebugDraw, LongTextIsTruncatedToTheBuffer)
{
    DebugDraw draw;
    DrawLog log;
    auto recording = std::make_unique<RecordingTarget>(log);
    std::string longText(400, 'x');
    draw.DrawString(5, 30, "%s", longText.c_str());
    draw.DrawString(b2Vec2(1.0f, 1.0f), "%s", longText.c_str());
    recording.reset();
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[0].text, std::string(127, 'x'));
    EXPECT_EQ(log.calls[1].text, std::string(127, 'x'));
    EXPECT_EQ(log.calls[1].kind, DrawKind::WorldText);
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
    EXPECT_EQ(log.Count(DrawKind::SolidCircle), 1);
    EXPECT_EQ(log.Count(DrawKind::SolidPolygon), 1);
    EXPECT_GE(log.Count(DrawKind::Segment), 1);
    EXPECT_GE(log.Count(DrawKind::Point), 2);
    EXPECT_EQ(log.Count(DrawKind::Polygon), 3) << "one bounding box per fixture";
    EXPECT_EQ(log.Count(DrawKind::Transform), 3);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
