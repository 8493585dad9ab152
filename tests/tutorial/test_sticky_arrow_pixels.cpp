// "Sticky projectiles": the arrow graphic on screen, drawn by the OpenGL
// target in a real window.
#include "tests/tutorial/sticky_fixture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The arrow graphic, looked at on screen: a view of the loaded arrow.
class ArrowGraphicTest : public StickyTest
{
protected:
    // Draws one frame with the view centred on the loaded arrow, 96 pixels
    // per unit, and returns the frame's draw calls.
    DrawLog DrawFrame()
    {
        b2Vec2 c = sticky->m_launcher->GetWorldPoint(b2Vec2(3.0f, 0.0f));
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluOrtho2D(c.x - kHalfW, c.x + kHalfW, c.y - kHalfH, c.y + kHalfH);
        glMatrixMode(GL_MODELVIEW);
        DrawLog log;
        RunFrame(scene.get(), settings, &log);
        glFinish();
        pixels.assign(kWidth * kHeight * 3, 0);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        center = c;
        return log;
    }

    // Pure red pixels within radius (world units) of a world point.
    int RedPixelsNear(const b2Vec2& p, float radius)
    {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                b2Vec2 w(center.x + (x + 0.5f - kWidth / 2) / kScale, center.y + (y + 0.5f - kHeight / 2) / kScale);
                if ((w - p).Length() > radius)
                    continue;
                const unsigned char* rgb = &pixels[(y * kWidth + x) * 3];
                n += rgb[0] > 200 && rgb[1] < 60 && rgb[2] < 60;
            }
        return n;
    }

    static int ArrowPolygons(const DrawLog& log)
    {
        int n = 0;
        for (const DrawCall& call : log.calls)
            n += call.kind == DrawKind::SolidPolygon && call.points.size() == 4 &&
                 (call.points[3] - call.points[1]).Length() < 0.25f;
        return n;
    }

    static constexpr int kWidth = 640, kHeight = 480;
    static constexpr float kScale = 96.0f;
    static constexpr float kHalfW = kWidth / 2 / kScale, kHalfH = kHeight / 2 / kScale;
    std::vector<unsigned char> pixels;
    b2Vec2 center;
};

TEST_F(ArrowGraphicTest, ArrowIsDrawnAsAnArrowTurnedWithItsBody)
{
    for (float angle : {0.0f, 0.5f * b2_pi}) {
        SCOPED_TRACE(angle);
        SetUp();
        sticky->m_launcher->SetTransform(sticky->m_launcher->GetPosition(), angle);
        Frames(1);
        DrawLog log = DrawFrame();
        b2Body* arrow = sticky->m_loadedArrow;
        EXPECT_EQ(ArrowPolygons(log), 0) << "the arrow polygon gives way to the graphic";
        EXPECT_GT(RedPixelsNear(arrow->GetWorldPoint(b2Vec2(-1.45f, 0.0f)), 0.15f), 5) << "red fletching";
        EXPECT_GT(RedPixelsNear(arrow->GetWorldPoint(b2Vec2(0.15f, 0.0f)), 0.1f), 3) << "red end of the shaft";
        EXPECT_EQ(RedPixelsNear(arrow->GetWorldPoint(b2Vec2(-0.7f, 0.4f)), 0.2f), 0) << "nothing beside it";
    }
}

TEST_F(ArrowGraphicTest, WithoutTheGraphicArrowsArePlainPolygons)
{
    sticky->Keyboard('w');
    Frames(1);
    DrawLog log = DrawFrame();
    EXPECT_EQ(ArrowPolygons(log), 1);
    b2Body* arrow = sticky->m_loadedArrow;
    EXPECT_EQ(RedPixelsNear(arrow->GetWorldPoint(b2Vec2(-0.4f, 0.0f)), 1.2f), 0);
}

} // namespace
