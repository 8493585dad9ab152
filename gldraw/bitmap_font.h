// GLUT's 8 x 13 bitmap font as a texture, so that text can be drawn with
// the rest of a batch instead of one bitmap call per character.
//
// The glyphs are read back once from GLUT itself: each character is drawn
// with glutBitmapCharacter into an offscreen framebuffer, and that image is
// the texture; each glyph's place in it is kept with the offset of its
// pixels from the raster position. A glyph drawn as a quad of those pixels
// (nearest texel, the transparent ones discarded) sets exactly the pixels
// glutBitmapCharacter would, and text laid out from them too: the first
// character starts where the raster position falls (rounded down as
// glBitmap rounds it), each one moves the pen by its advance, and characters
// GLUT does not draw (codes outside 1 to 255 as a signed char gives them)
// draw nothing and do not move it.
#pragma once

#include <cstdint>
#include <vector>


class BitmapFont
{
public:
    // Where one glyph's pixels go: a rectangle of window pixels, [x0, x1) x
    // [y0, y1) from the lower left, and the same rectangle of the glyph
    // texture.
    struct Quad
    {
        int x0, y0, x1, y1;
        float s0, t0, s1, t1;
    };

    // The glyphs, read back the first time; false when the context cannot
    // give them (no framebuffer objects, or glyphs that do not sit on whole
    // pixels), and text must then be drawn with GLUT.
    bool Ready();

    // The glyphs: white and opaque where they set a pixel, transparent
    // elsewhere, texel for pixel.
    unsigned Texture() const { return m_texture; }

    // Calls quad(const Quad&) for every character of the text that sets
    // pixels when drawn from raster position (rasterX, rasterY).
    template <typename QuadFunction>
    void ForEachGlyph(float rasterX, float rasterY, const char* text, QuadFunction quad) const;

private:
    struct Glyph
    {
        bool drawn = false;         // sets any pixel
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // its pixels, from the raster position
        float s0 = 0, t0 = 0, s1 = 0, t1 = 0;
        float advance = 0.0f;
    };

    bool Capture();
    // The glyphs' rectangles from the read-back image of their grid.
    bool Lay(const std::vector<uint8_t>& image, const float* advances);

    bool m_tried = false;
    bool m_ready = false;
    unsigned m_texture = 0;
    Glyph m_glyphs[256];
};

// glBitmap places a bitmap at the raster position plus this, rounded down.
const float k_bitmapRounding = 0.0001f;

template <typename QuadFunction>
void BitmapFont::ForEachGlyph(float rasterX, float rasterY, const char* text, QuadFunction quad) const
{
    float penX = rasterX;
    const int y = int(__builtin_floorf(rasterY + k_bitmapRounding));
    for (const char* c = text; *c; ++c) {
        const int code = *c; // as GLUT gets it: a char, signed here
        if (code < 1)
            continue;
        const Glyph& glyph = m_glyphs[code];
        if (glyph.drawn) {
            const int x = int(__builtin_floorf(penX + k_bitmapRounding));
            quad(Quad{x + glyph.x0, y + glyph.y0, x + glyph.x1, y + glyph.y1, glyph.s0, glyph.t0, glyph.s1, glyph.t1});
        }
        penX += glyph.advance;
    }
}

// The one font screen and world text use.
BitmapFont& SharedBitmapFont();
