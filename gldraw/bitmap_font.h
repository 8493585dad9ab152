// GLUT's 8 x 13 bitmap font as lists of pixels, so that text can be drawn
// with the rest of a batch instead of one bitmap call per character.
//
// The glyphs are read back once from GLUT itself: each character is drawn
// with glutBitmapCharacter into an offscreen framebuffer and the pixels it
// set are kept as offsets from the raster position. Text laid out from them
// covers exactly the pixels glutBitmapCharacter would: the first character
// starts where the raster position falls (rounded down as glBitmap rounds
// it), each one moves the pen by its advance, and characters GLUT does not
// draw (codes outside 1 to 255 as a signed char gives them) draw nothing
// and do not move it.
#pragma once

#include <cstdint>
#include <vector>

class BitmapFont
{
public:
    struct Pixel
    {
        int16_t x, y; // from the raster position, y up
    };

    // The glyphs, read back the first time; false when the context cannot
    // give them (no framebuffer objects, or glyphs that do not sit on whole
    // pixels), and text must then be drawn with GLUT.
    bool Ready();

    // Calls pixel(x, y) with the window pixel (origin bottom left) of every
    // pixel the text sets when drawn from raster position (rasterX, rasterY).
    template <typename PixelFunction>
    void ForEachPixel(float rasterX, float rasterY, const char* text, PixelFunction pixel) const;

private:
    struct Glyph
    {
        uint32_t first = 0, count = 0; // in m_pixels
        float advance = 0.0f;
    };

    bool Capture();

    bool m_tried = false;
    bool m_ready = false;
    Glyph m_glyphs[256];
    std::vector<Pixel> m_pixels;
};

// glBitmap places a bitmap at the raster position plus this, rounded down.
const float k_bitmapRounding = 0.0001f;

template <typename PixelFunction>
void BitmapFont::ForEachPixel(float rasterX, float rasterY, const char* text, PixelFunction pixel) const
{
    float penX = rasterX;
    const int y = int(__builtin_floorf(rasterY + k_bitmapRounding));
    for (const char* c = text; *c; ++c) {
        const int code = *c; // as GLUT gets it: a char, signed here
        if (code < 1)
            continue;
        const Glyph& glyph = m_glyphs[code];
        const int x = int(__builtin_floorf(penX + k_bitmapRounding));
        for (uint32_t i = glyph.first; i < glyph.first + glyph.count; ++i)
            pixel(x + m_pixels[i].x, y + m_pixels[i].y);
        penX += glyph.advance;
    }
}

// The one font screen and world text use.
BitmapFont& SharedBitmapFont();
