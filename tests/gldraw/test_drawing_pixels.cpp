// What the drawing leaves on screen and in the OpenGL state, read back from
// the window: the point size after a point on either drawing path, and the
// screen text's colour, place and orientation.
#include "gldraw/gl_target.h"
#include "tests/support/scene_driver.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

const int k_width = 640;
const int k_height = 480;

TEST(DrawingPixels, PointSizeGoesBackToOneOnBothPaths)
{
    for (bool batched : {true, false}) {
        SetDebugDrawBatching(batched);
        DebugDraw draw;
        draw.DrawPoint(b2Vec2(1.0f, 2.0f), 7.0f, b2Color(1.0f, 1.0f, 1.0f));
        draw.Flush();
        GLfloat size = 0.0f;
        glGetFloatv(GL_POINT_SIZE, &size);
        EXPECT_EQ(size, 1.0f) << (batched ? "batched" : "immediate");
    }
    SetDebugDrawBatching(true);
}

// The window's pixels as RGB rows from the top.
std::vector<unsigned char> WindowPixels()
{
    std::vector<unsigned char> bottomUp(size_t(k_width) * k_height * 3), topDown(bottomUp.size());
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, k_width, k_height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    const size_t row = size_t(k_width) * 3;
    for (int y = 0; y < k_height; ++y)
        std::copy_n(bottomUp.begin() + (k_height - 1 - y) * row, row, topDown.begin() + y * row);
    return topDown;
}

struct Lit
{
    int left = k_width, right = -1, top = k_height, bottom = -1;
    int count = 0;
    int offColour = 0; // lit pixels of another colour than the text's
    std::vector<bool> at = std::vector<bool>(size_t(k_width) * k_height);

    bool On(int x, int y) const { return at[size_t(y) * k_width + x]; }
};

Lit LitPixels(const std::vector<unsigned char>& rgb)
{
    Lit lit;
    for (int y = 0; y < k_height; ++y) {
        for (int x = 0; x < k_width; ++x) {
            const unsigned char* p = &rgb[(size_t(y) * k_width + x) * 3];
            if (p[0] + p[1] + p[2] == 0)
                continue;
            lit.at[size_t(y) * k_width + x] = true;
            ++lit.count;
            lit.left = std::min(lit.left, x);
            lit.right = std::max(lit.right, x);
            lit.top = std::min(lit.top, y);
            lit.bottom = std::max(lit.bottom, y);
            // (0.9, 0.6, 0.6) in eight bits, within rounding.
            lit.offColour += std::abs(p[0] - 230) > 1 || std::abs(p[1] - 153) > 1 || std::abs(p[2] - 153) > 1;
        }
    }
    return lit;
}

// An "L" at (40, 100): pink, standing on the line y = 100 (window pixels from
// the top), starting at x = 40, with its stroke on the left and its foot at
// the bottom (neither mirrored nor upside down).
TEST(DrawingPixels, ScreenTextIsPinkUprightAndStandsOnItsLine)
{
    glViewport(0, 0, k_width, k_height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetScreenTextWindowSize(k_width, k_height);
    DebugDraw draw;
    draw.DrawString(40, 100, "L");
    draw.Flush(); // text waits in the batch, as a frame's does until its title
    Lit lit = LitPixels(WindowPixels());

    ASSERT_GT(lit.count, 10) << "the text drew nothing";
    EXPECT_EQ(lit.offColour, 0) << "the text is not (0.9, 0.6, 0.6)";
    EXPECT_GE(lit.left, 40);
    EXPECT_LE(lit.left, 42);
    EXPECT_LE(lit.bottom, 100);
    EXPECT_GE(lit.bottom, 97);
    const int height = lit.bottom - lit.top + 1, width = lit.right - lit.left + 1;
    ASSERT_GT(height, width) << "an L is taller than wide";
    int leftColumn = 0, rightColumn = 0, topRow = 0, bottomRow = 0;
    for (int y = lit.top; y <= lit.bottom; ++y) {
        leftColumn += lit.On(lit.left, y);
        rightColumn += lit.On(lit.right, y);
    }
    for (int x = lit.left; x <= lit.right; ++x) {
        topRow += lit.On(x, lit.top);
        bottomRow += lit.On(x, lit.bottom);
    }
    EXPECT_EQ(leftColumn, height) << "the stroke is not on the left (mirrored?)";
    EXPECT_LT(rightColumn, height / 2);
    EXPECT_EQ(bottomRow, width) << "the foot is not at the bottom (upside down?)";
    EXPECT_LT(topRow, width);
}

} // namespace
