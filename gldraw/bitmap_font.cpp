#define GL_GLEXT_PROTOTYPES
#include "gldraw/bitmap_font.h"

#include <GL/freeglut.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>

namespace {

// Every code GLUT draws, in a grid of cells on an offscreen framebuffer.
const int k_firstCode = 1;
const int k_codes = 256;
const int k_columns = 16;
const int k_cellWidth = 24;  // room for the glyph's 8 x 13 and its origin
const int k_cellHeight = 24;
const int k_cellOriginX = 8; // the raster position inside a cell
const int k_cellOriginY = 8;
const int k_width = k_columns * k_cellWidth;
const int k_height = (k_codes / k_columns) * k_cellHeight;

// Raster positions off the pixel grid by these fractions must give the
// glyphs of the whole-pixel one: a glyph origin off the grid would place
// them one pixel apart, which the pixel lists could not follow.
const float k_offsets[] = {0.0f, 0.5f, 0.99f};

bool FramebuffersAvailable()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    int major = 0;
    if (version && sscanf(version, "%d", &major) == 1 && major >= 3)
        return true;
    return extensions && strstr(extensions, "GL_ARB_framebuffer_object") != nullptr;
}

struct Sheet
{
    std::vector<std::vector<BitmapFont::Pixel>> pixels = std::vector<std::vector<BitmapFont::Pixel>>(k_codes);
    float advances[k_codes] = {};
};

// Draws every glyph from raster positions `offset` past the cells' origins
// and reads them back (the framebuffer bound and cleared already).
Sheet DrawAndRead(float offset)
{
    Sheet capture;
    glClear(GL_COLOR_BUFFER_BIT);
    for (int code = k_firstCode; code < k_codes; ++code) {
        const float x = float((code % k_columns) * k_cellWidth + k_cellOriginX) + offset;
        const float y = float((code / k_columns) * k_cellHeight + k_cellOriginY) + offset;
        glWindowPos2f(x, y);
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, code);
        float raster[4];
        glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
        capture.advances[code] = raster[0] - x;
    }
    std::vector<uint8_t> image(size_t(k_width) * k_height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, k_width, k_height, GL_RED, GL_UNSIGNED_BYTE, image.data());
    for (int code = k_firstCode; code < k_codes; ++code) {
        const int cellX = (code % k_columns) * k_cellWidth, cellY = (code / k_columns) * k_cellHeight;
        for (int y = 0; y < k_cellHeight; ++y)
            for (int x = 0; x < k_cellWidth; ++x)
                if (image[size_t(cellY + y) * k_width + size_t(cellX + x)] != 0)
                    capture.pixels[code].push_back(
                        BitmapFont::Pixel{int16_t(x - k_cellOriginX), int16_t(y - k_cellOriginY)});
    }
    return capture;
}

// The same pixels for every glyph (advances measured off the grid differ by
// rounding; those of the whole-pixel sheet are kept).
bool SamePixels(const Sheet& a, const Sheet& b)
{
    for (int code = k_firstCode; code < k_codes; ++code) {
        if (a.pixels[code].size() != b.pixels[code].size())
            return false;
        for (size_t i = 0; i < a.pixels[code].size(); ++i)
            if (a.pixels[code][i].x != b.pixels[code][i].x || a.pixels[code][i].y != b.pixels[code][i].y)
                return false;
    }
    return true;
}

} // namespace

bool BitmapFont::Ready()
{
    if (m_tried)
        return m_ready;
    // The glyphs can only be read back from pixels really drawn: not in
    // feedback or selection mode, nor while a display list is compiled.
    GLint mode = GL_RENDER, list = 0;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    glGetIntegerv(GL_LIST_INDEX, &list);
    if (mode != GL_RENDER || list != 0)
        return false;
    m_tried = true;
    m_ready = Capture();
    return m_ready;
}

// Everything the capture changes is put back: the attribute stacks hold the
// enables, colours, viewport and raster position; the bindings are kept by hand.
bool BitmapFont::Capture()
{
    if (!FramebuffersAvailable())
        return false;
    GLint drawFramebuffer = 0, readFramebuffer = 0, renderbuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);

    GLuint framebuffer = 0, color = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, k_width, k_height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    bool captured = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (captured) {
        for (GLenum state : {GL_BLEND, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_ALPHA_TEST, GL_STENCIL_TEST,
                             GL_TEXTURE_2D, GL_FOG, GL_COLOR_LOGIC_OP, GL_DITHER})
            glDisable(state);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glViewport(0, 0, k_width, k_height);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        const Sheet whole = DrawAndRead(k_offsets[0]);
        for (float offset : k_offsets)
            captured = captured && (offset == k_offsets[0] || SamePixels(whole, DrawAndRead(offset)));
        size_t lit = 0;
        for (const std::vector<Pixel>& glyph : whole.pixels)
            lit += glyph.size();
        captured = captured && lit > 0 && glGetError() == GL_NO_ERROR;
        for (int code = 0; code < k_codes && captured; ++code) {
            m_glyphs[code].first = uint32_t(m_pixels.size());
            m_glyphs[code].count = uint32_t(whole.pixels[code].size());
            m_glyphs[code].advance = whole.advances[code];
            m_pixels.insert(m_pixels.end(), whole.pixels[code].begin(), whole.pixels[code].end());
        }
    }

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFramebuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
    glBindRenderbuffer(GL_RENDERBUFFER, GLuint(renderbuffer));
    glDeleteRenderbuffers(1, &color);
    glDeleteFramebuffers(1, &framebuffer);
    glPopClientAttrib();
    glPopAttrib();
    return captured;
}

BitmapFont& SharedBitmapFont()
{
    static BitmapFont font;
    return font;
}
