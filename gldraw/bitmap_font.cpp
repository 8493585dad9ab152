#define GL_GLEXT_PROTOTYPES
#include "gldraw/bitmap_font.h"

#include "gldraw/gl_features.h"

#include <GL/freeglut.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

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
// them one pixel apart, which the glyph rectangles could not follow.
const float k_offsets[] = {0.0f, 0.5f, 0.99f};

// The glyphs drawn from one set of raster positions, read back.
struct Sheet
{
    std::vector<uint8_t> image = std::vector<uint8_t>(size_t(k_width) * k_height); // red, rows from the bottom
    float advances[k_codes] = {};
};

// Draws every glyph from raster positions `offset` past the cells' origins
// and reads them back (the framebuffer bound already).
Sheet DrawAndRead(float offset)
{
    Sheet sheet;
    glClear(GL_COLOR_BUFFER_BIT);
    for (int code = k_firstCode; code < k_codes; ++code) {
        const float x = float((code % k_columns) * k_cellWidth + k_cellOriginX) + offset;
        const float y = float((code / k_columns) * k_cellHeight + k_cellOriginY) + offset;
        glWindowPos2f(x, y);
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, code);
        float raster[4];
        glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
        sheet.advances[code] = raster[0] - x;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, k_width, k_height, GL_RED, GL_UNSIGNED_BYTE, sheet.image.data());
    return sheet;
}

// The glyph texture: white, opaque where a glyph set its pixel.
unsigned GlyphTexture(const Sheet& sheet)
{
    std::vector<uint8_t> rgba(sheet.image.size() * 4, 255);
    for (size_t i = 0; i < sheet.image.size(); ++i)
        rgba[4 * i + 3] = sheet.image[i] != 0 ? 255 : 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, k_width, k_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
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
// enables, colours, viewport, raster position and texture binding; the
// framebuffer bindings are kept by hand.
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
            captured = captured && (offset == k_offsets[0] || DrawAndRead(offset).image == whole.image);
        captured = captured && Lay(whole.image, whole.advances) && glGetError() == GL_NO_ERROR;
        if (captured)
            m_texture = GlyphTexture(whole);
    }

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFramebuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
    glBindRenderbuffer(GL_RENDERBUFFER, GLuint(renderbuffer));
    glDeleteRenderbuffers(1, &color);
    glDeleteFramebuffers(1, &framebuffer);
    glPopClientAttrib();
    glPopAttrib();
    return captured && glGetError() == GL_NO_ERROR;
}

// Each glyph's pixels as a rectangle around them, from the raster position
// and in the image; false when no glyph set any pixel.
bool BitmapFont::Lay(const std::vector<uint8_t>& image, const float* advances)
{
    bool any = false;
    for (int code = k_firstCode; code < k_codes; ++code) {
        const int cellX = (code % k_columns) * k_cellWidth, cellY = (code / k_columns) * k_cellHeight;
        Glyph& glyph = m_glyphs[code];
        glyph.advance = advances[code];
        int x0 = k_cellWidth, y0 = k_cellHeight, x1 = 0, y1 = 0;
        for (int y = 0; y < k_cellHeight; ++y)
            for (int x = 0; x < k_cellWidth; ++x)
                if (image[size_t(cellY + y) * k_width + size_t(cellX + x)] != 0) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x + 1);
                    y1 = std::max(y1, y + 1);
                }
        glyph.drawn = x0 < x1;
        if (!glyph.drawn)
            continue;
        any = true;
        glyph.x0 = x0 - k_cellOriginX;
        glyph.y0 = y0 - k_cellOriginY;
        glyph.x1 = x1 - k_cellOriginX;
        glyph.y1 = y1 - k_cellOriginY;
        glyph.s0 = float(cellX + x0) / float(k_width);
        glyph.s1 = float(cellX + x1) / float(k_width);
        glyph.t0 = float(cellY + y0) / float(k_height);
        glyph.t1 = float(cellY + y1) / float(k_height);
    }
    return any;
}

BitmapFont& SharedBitmapFont()
{
    static BitmapFont font;
    return font;
}
