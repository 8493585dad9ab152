#define GL_GLEXT_PROTOTYPES
#include "gldraw/window_image.h"

#include "gldraw/gl_features.h"

#include <GL/gl.h>
#include <GL/glext.h>

// The pixels are kept in a texture of a framebuffer of their own and moved
// with framebuffer blits, one to one and nearest: the copy is exact on any
// implementation. Two choices let Mesa's software rasterizer (llvmpipe) put
// them back with a plain copy of memory instead of drawing a textured
// rectangle (some 25 instructions a pixel): the texture has the window
// buffer's own layout (BGRA bytes: an unsized RGBA texture given BGRA data
// takes it), and its rows run the way the window's do in memory, from the
// top, which in OpenGL's terms is the rectangle mirrored top to bottom.
// Keeping goes the same mirrored way, so that drawing it back undoes it.

namespace {

// Blits between the window's framebuffer and another with the scissor test
// off (it applies to blits), putting back what was bound and enabled.
class BlitState
{
public:
    BlitState()
    {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &m_draw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &m_read);
        m_scissor = glIsEnabled(GL_SCISSOR_TEST);
        if (m_scissor)
            glDisable(GL_SCISSOR_TEST);
    }
    ~BlitState()
    {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(m_draw));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(m_read));
        if (m_scissor)
            glEnable(GL_SCISSOR_TEST);
    }
    BlitState(const BlitState&) = delete;
    BlitState& operator=(const BlitState&) = delete;

private:
    GLint m_draw = 0, m_read = 0;
    GLboolean m_scissor = GL_FALSE;
};

} // namespace

WindowImage::~WindowImage()
{
    // They go with the context; one still current takes them back now.
    if (m_framebuffer != 0)
        glDeleteFramebuffers(1, &m_framebuffer);
    if (m_texture != 0)
        glDeleteTextures(1, &m_texture);
}

// The texture and its framebuffer, of this size; false when the context has
// no framebuffer objects or does not take this one.
bool WindowImage::Allocate(int width, int height)
{
    if (m_framebuffer != 0 && width == m_width && height == m_height)
        return true;
    if (m_framebuffer == 0) {
        if (!FramebuffersAvailable())
            return false;
        glGenFramebuffers(1, &m_framebuffer);
        glGenTextures(1, &m_texture);
    }
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, GLuint(texture));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    m_width = complete ? width : 0;
    m_height = complete ? height : 0;
    return complete;
}

bool WindowImage::Keep(const WindowRect& rect)
{
    m_kept = false;
    if (rect.width <= 0 || rect.height <= 0)
        return false;
    GLint readBuffer = GL_BACK;
    {
        BlitState state;
        if (!Allocate(rect.width, rect.height))
            return false;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glGetIntegerv(GL_READ_BUFFER, &readBuffer);
        glReadBuffer(GL_BACK);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
        glBlitFramebuffer(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, 0, rect.height, rect.width, 0,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glReadBuffer(GLenum(readBuffer));
    }
    m_rect = rect;
    m_kept = glGetError() == GL_NO_ERROR;
    return m_kept;
}

bool WindowImage::Draw(const WindowRect& rect) const
{
    if (!Holds(rect))
        return false;
    BlitState state;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, rect.height, rect.width, 0, rect.x, rect.y, rect.x + rect.width, rect.y + rect.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return true;
}
