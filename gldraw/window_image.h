// A rectangle of the window's pixels kept aside, to be put back in later
// frames in place of what made them: one copy instead of everything that
// was drawn there.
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

    // Keeps what the window's back buffer holds in the rectangle now; false
    // (and nothing kept) when the context cannot.
    bool Keep(const WindowRect& rect);
    // Puts the kept pixels back where they came from in the window's back
    // buffer; false (and nothing drawn) when none are kept for this
    // rectangle.
    bool Draw(const WindowRect& rect) const;
    // Whether pixels are kept for this rectangle.
    bool Holds(const WindowRect& rect) const { return m_kept && rect == m_rect; }
    void Forget() { m_kept = false; }

private:
    bool Allocate(int width, int height);

    unsigned m_texture = 0, m_framebuffer = 0;
    int m_width = 0, m_height = 0;
    WindowRect m_rect;
    bool m_kept = false;
};
