#include "tests/support/scene_driver.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DebugDraw, PointSizeGoesBackToOne)
{
    DebugDraw draw;
    draw.DrawPoint(b2Vec2(1.0f, 2.0f), 10.0f, b2Color(1.0f, 1.0f, 1.0f));
    GLfloat size = 0.0f;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 1.0f);
}

TEST(DebugDraw, SolidShapesLeaveBlendingOff)
{
    DebugDraw draw;
    b2Vec2 square[4] = {b2Vec2(0, 0), b2Vec2(1, 0), b2Vec2(1, 1), b2Vec2(0, 1)};
    draw.DrawSolidPolygon(square, 4, b2Color(0.5f, 0.9f, 0.5f));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    draw.DrawSolidCircle(b2Vec2(0, 0), 1.0f, b2Vec2(1, 0), b2Color(0.5f, 0.9f, 0.5f));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(DebugDraw, LongTextIsTruncatedToTheBuffer)
{
    DebugDraw draw;
    DrawLog log;
    SetDrawLog(&log);
    std::string longText(400, 'x');
    draw.DrawString(5, 30, "%s", longText.c_str());
    draw.DrawString(b2Vec2(1.0f, 1.0f), "%s", longText.c_str());
    SetDrawLog(nullptr);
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
    SetDrawLog(&log);
    world.DebugDraw();
    SetDrawLog(nullptr);
    EXPECT_EQ(log.Count(DrawKind::SolidCircle), 1);
    EXPECT_EQ(log.Count(DrawKind::SolidPolygon), 1);
    EXPECT_GE(log.Count(DrawKind::Segment), 1);
    EXPECT_GE(log.Count(DrawKind::Point), 2);
    EXPECT_EQ(log.Count(DrawKind::Polygon), 3) << "one bounding box per fixture";
    EXPECT_EQ(log.Count(DrawKind::Transform), 3);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
