// A rectangle of the window's pixels kept in a texture, to be drawn again in
// later frames in place of what made them: one textured quad instead of
// everything that was drawn there.
#pragma once

struct WindowRect
{
    int x = 0, y = 0; // the lower left pixel, from the window's lower left
    int width = 0, height = 0;
    bool operator==(const WindowRect& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

class WindowImage
{
public:
    WindowImage() = default;
    ~WindowImage();
    WindowImage(const WindowImage&) = delete;
    WindowImage& operator=(const WindowImage&) = delete;

    // Keeps what the back buffer holds in the rectangle now.
    void Keep(const WindowRect& rect);
    // Draws the kept pixels back where they came from, in a window of this
    // size; false (and nothing drawn) when none are kept for this rectangle.
    bool Draw(const WindowRect& rect, int windowWidth, int windowHeight) const;
    void Forget() { m_kept = false; }

private:
    unsigned m_texture = 0;
    int m_textureWidth = 0, m_textureHeight = 0;
    WindowRect m_rect;
    bool m_kept = false;
};
