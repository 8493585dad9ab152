// A kept rectangle of the window comes back pixel for pixel where it was
// taken, whatever was drawn there since, and nowhere else.
#define GL_GLEXT_PROTOTYPES
#include "gldraw/window_image.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

const int k_width = 640;
const int k_height = 480;

std::vector<uint8_t> ReadWindow()
{
    std::vector<uint8_t> pixels(size_t(k_width) * k_height * 3);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, k_width, k_height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Every pixel its own colour: a rectangle put back turned, shifted or
// mirrored cannot match.
void DrawNoise(unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> noise(size_t(k_width) * k_height * 3);
    for (uint8_t& value : noise)
        value = uint8_t(random());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glWindowPos2i(0, 0);
    glDrawPixels(k_width, k_height, GL_RGB, GL_UNSIGNED_BYTE, noise.data());
}

bool Inside(const WindowRect& rect, int x, int y)
{
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

// Pixels that are not what they should be: the kept ones inside the
// rectangle, the cleared (black) ones outside.
int WrongPixels(const std::vector<uint8_t>& kept, const std::vector<uint8_t>& now, const WindowRect& rect)
{
    int wrong = 0;
    for (int y = 0; y < k_height; ++y)
        for (int x = 0; x < k_width; ++x) {
            const size_t i = (size_t(y) * k_width + size_t(x)) * 3;
            for (size_t c = 0; c < 3; ++c)
                if (now[i + c] != (Inside(rect, x, y) ? kept[i + c] : 0)) {
                    ++wrong;
                    break;
                }
        }
    return wrong;
}

// The panel's own place (the window's right strip, its whole height) and a
// rectangle that touches no edge, of odd sizes.
TEST(WindowImage, PutsBackExactlyTheKeptPixelsInTheirPlace)
{
    for (const WindowRect& rect : {WindowRect{440, 0, 200, 480}, WindowRect{13, 7, 101, 57}}) {
        DrawNoise(unsigned(rect.x));
        const std::vector<uint8_t> drawn = ReadWindow();
        WindowImage image;
        ASSERT_TRUE(image.Keep(rect));
        DrawNoise(unsigned(rect.x) + 1); // what the window holds in between
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(image.Draw(rect));
        EXPECT_EQ(WrongPixels(drawn, ReadWindow(), rect), 0) << "rectangle at " << rect.x << ", " << rect.y;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

// The scissor test applies to blits: it is off for them and comes back on,
// its box unchanged.
TEST(WindowImage, IsNotClippedByTheScissorAndLeavesItAsItWas)
{
    const WindowRect rect{100, 50, 64, 64};
    DrawNoise(7);
    const std::vector<uint8_t> drawn = ReadWindow();
    WindowImage image;
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 110, 60);
    ASSERT_TRUE(image.Keep(rect));
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    ASSERT_TRUE(image.Draw(rect));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[2], 110);
    EXPECT_EQ(box[3], 60);
    glDisable(GL_SCISSOR_TEST);
    EXPECT_EQ(WrongPixels(drawn, ReadWindow(), rect), 0);
}

TEST(WindowImage, DrawsNothingForAnotherRectangleOrOnceForgotten)
{
    const WindowRect rect{0, 0, 32, 32};
    DrawNoise(3);
    WindowImage image;
    ASSERT_TRUE(image.Keep(rect));
    glClear(GL_COLOR_BUFFER_BIT);
    const std::vector<uint8_t> cleared = ReadWindow();
    EXPECT_FALSE(image.Holds(WindowRect{0, 0, 32, 33}));
    EXPECT_FALSE(image.Draw(WindowRect{1, 0, 32, 32}));
    image.Forget();
    EXPECT_FALSE(image.Draw(rect));
    EXPECT_EQ(ReadWindow(), cleared);
    EXPECT_FALSE(image.Keep(WindowRect{0, 0, 0, 32}));
}

} // namespace
