#define GL_GLEXT_PROTOTYPES
#include "gldraw/bitmap_font.h"

#include "gldraw/gl_features.h"

#include <GL/freeglut.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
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

// The texture: the glyph grid at the bottom, kept lines above it, one line
// to a place the texture's width long.
const int k_textureWidth = 1024;
const int k_textureHeight = 1024;
const int k_linePlaceHeight = 16;
const int k_linePlaces = (k_textureHeight - k_height) / k_linePlaceHeight;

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

// The texture: white, opaque where a glyph set its pixel; the lines' places
// transparent.
unsigned GlyphTexture(const Sheet& sheet)
{
    std::vector<uint8_t> rgba(size_t(k_textureWidth) * k_textureHeight * 4, 0);
    for (int y = 0; y < k_height; ++y)
        for (int x = 0; x < k_width; ++x)
            if (sheet.image[size_t(y) * k_width + size_t(x)] != 0)
                std::fill_n(&rgba[(size_t(y) * k_textureWidth + size_t(x)) * 4], 4, uint8_t(255));
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, k_textureWidth, k_textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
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
        if (captured) {
            m_texture = GlyphTexture(whole);
            m_sheet = whole.image;
        }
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
    m_wholeAdvances = true;
    for (int code = k_firstCode; code < k_codes; ++code) {
        const int cellX = (code % k_columns) * k_cellWidth, cellY = (code / k_columns) * k_cellHeight;
        Glyph& glyph = m_glyphs[code];
        glyph.advance = advances[code];
        m_wholeAdvances = m_wholeAdvances && glyph.advance == std::floor(glyph.advance);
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
        glyph.s0 = float(cellX + x0) / float(k_textureWidth);
        glyph.s1 = float(cellX + x1) / float(k_textureWidth);
        glyph.t0 = float(cellY + y0) / float(k_textureHeight);
        glyph.t1 = float(cellY + y1) / float(k_textureHeight);
    }
    return any;
}

bool BitmapFont::LineQuad(float rasterX, float rasterY, const char* text, Quad* quad)
{
    if (!m_ready || !m_wholeAdvances || !LaidOnWholeAdvances(rasterX, text))
        return false;
    std::string& line = m_asked; // its memory kept from line to line
    line.assign(text);
    auto kept = m_kept.find(line);
    if (kept == m_kept.end()) {
        // Asked for the first time: text that changes every frame would
        // only ever be drawn once from its place.
        if (!AskedBefore(line))
            return false;
        KeptLine fresh;
        if (!Keep(line, &fresh))
            return false;
        kept = m_kept.emplace(line, fresh).first;
        m_placeOwners[size_t(fresh.place)] = &kept->first;
    }
    kept->second.batch = m_batch;
    *quad = LineQuadAt(rasterX, rasterY, kept->second);
    return true;
}

// Whether the line is among the last ones asked for and not kept; it is
// one of them from now on. Only their hashes are remembered, so that text
// changing every frame costs no memory: two lines of one hash at worst make
// one of them kept a frame early.
bool BitmapFont::AskedBefore(const std::string& line)
{
    const size_t hash = std::hash<std::string>()(line);
    if (std::find(m_askedOnce.begin(), m_askedOnce.end(), hash) != m_askedOnce.end())
        return true;
    m_askedOnce[m_nextAsked] = hash;
    m_nextAsked = (m_nextAsked + 1) % m_askedOnce.size();
    return false;
}

bool BitmapFont::LaidOnWholeAdvances(float rasterX, const char* text) const
{
    const int x = int(std::floor(rasterX + k_bitmapRounding));
    float penX = rasterX;
    int whole = 0;
    for (const char* c = text; *c; ++c) {
        const int code = *c;
        if (code < 1)
            continue;
        if (m_glyphs[code].drawn && int(std::floor(penX + k_bitmapRounding)) != x + whole)
            return false;
        penX += m_glyphs[code].advance;
        whole += int(m_glyphs[code].advance);
    }
    return true;
}

// The line's pixels in a free place of the texture; false when it sets no
// pixel, does not fit a place, or no place is free.
bool BitmapFont::Keep(const std::string& text, KeptLine* line)
{
    // Texture images given while a display list is compiled would go into the list.
    GLint mode = GL_RENDER, list = 0;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    glGetIntegerv(GL_LIST_INDEX, &list);
    if (mode != GL_RENDER || list != 0)
        return false;
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    ForEachGlyph(0.0f, 0.0f, text.c_str(), [&](const Quad& q) {
        x0 = std::min(x0, q.x0);
        y0 = std::min(y0, q.y0);
        x1 = std::max(x1, q.x1);
        y1 = std::max(y1, q.y1);
    });
    if (x0 >= x1 || x1 - x0 > k_textureWidth || y1 - y0 > k_linePlaceHeight)
        return false;
    if (m_placeOwners.empty())
        m_placeOwners.assign(k_linePlaces, nullptr);
    const int place = FreePlace();
    if (place < 0)
        return false;
    if (const std::string* owner = m_placeOwners[size_t(place)])
        m_kept.erase(m_kept.find(*owner));
    m_placeOwners[size_t(place)] = nullptr;
    *line = KeptLine{place, x0, y0, x1, y1, 0};
    Upload(place, *line, text.c_str());
    return true;
}

// An empty place, or the one drawn longest ago; never one drawn in the
// batch not yet flushed, whose quads still read it. -1 when none is free.
int BitmapFont::FreePlace() const
{
    int oldest = -1;
    uint64_t oldestBatch = m_batch;
    for (int place = 0; place < k_linePlaces; ++place) {
        const std::string* owner = m_placeOwners[size_t(place)];
        if (owner == nullptr)
            return place;
        const uint64_t batch = m_kept.at(*owner).batch;
        if (batch < oldestBatch) {
            oldest = place;
            oldestBatch = batch;
        }
    }
    return oldest;
}

// The union of the line's glyph texels, written into its place.
void BitmapFont::Upload(int place, const KeptLine& line, const char* text) const
{
    const int width = line.x1 - line.x0, height = line.y1 - line.y0;
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 0);
    int penX = 0;
    for (const char* c = text; *c; ++c) {
        const int code = *c;
        if (code < 1)
            continue;
        const Glyph& glyph = m_glyphs[code];
        const int cellX = (code % k_columns) * k_cellWidth + k_cellOriginX;
        const int cellY = (code / k_columns) * k_cellHeight + k_cellOriginY;
        for (int y = glyph.y0; glyph.drawn && y < glyph.y1; ++y)
            for (int x = glyph.x0; x < glyph.x1; ++x)
                if (m_sheet[size_t(cellY + y) * k_width + size_t(cellX + x)] != 0)
                    std::fill_n(&rgba[(size_t(y - line.y0) * size_t(width) + size_t(penX + x - line.x0)) * 4], 4,
                                uint8_t(255));
        penX += int(glyph.advance);
    }
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, k_height + place * k_linePlaceHeight, width, height, GL_RGBA,
                    GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, GLuint(texture));
    glPopClientAttrib();
}

BitmapFont::Quad BitmapFont::LineQuadAt(float rasterX, float rasterY, const KeptLine& line) const
{
    const int x = int(std::floor(rasterX + k_bitmapRounding));
    const int y = int(std::floor(rasterY + k_bitmapRounding));
    const int top = k_height + line.place * k_linePlaceHeight;
    return Quad{x + line.x0,
                y + line.y0,
                x + line.x1,
                y + line.y1,
                0.0f,
                float(top) / float(k_textureHeight),
                float(line.x1 - line.x0) / float(k_textureWidth),
                float(top + line.y1 - line.y0) / float(k_textureHeight)};
}

BitmapFont& SharedBitmapFont()
{
    static BitmapFont font;
    return font;
}
