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
//
// A line of text drawn again in a later batch (a scene's title and its
// instructions, drawn every frame) is kept whole in the same texture, so
// that it is one quad instead of one per character: the driver's work for a
// character's two triangles is several thousand instructions. Its texels are
// the union of its glyphs' ones, where the glyph quads would put them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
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

    // The glyphs and the kept lines: white and opaque where they set a
    // pixel, transparent elsewhere, texel for pixel.
    unsigned Texture() const { return m_texture; }

    // The whole line as one quad, when it is kept or can be kept now: it was
    // asked for before, fits a line's place in the texture and sets pixels.
    // False otherwise; its glyphs are then drawn one by one.
    bool LineQuad(float rasterX, float rasterY, const char* text, Quad* quad);
    // The quads handed out so far have been drawn: their lines may give
    // their places to others now.
    void BatchDrawn() { ++m_batch; }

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
    // A kept line's pixels, from the pixel its raster position falls in,
    // and the batch that last drew it.
    struct KeptLine
    {
        int place = 0;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        uint64_t batch = 0;
    };

    bool Capture();
    // The glyphs' rectangles from the read-back image of their grid.
    bool Lay(const std::vector<uint8_t>& image, const float* advances);
    // Whether the glyph quads of the text from this raster position lie a
    // whole number of advances apart, as a kept line's texels do.
    bool LaidOnWholeAdvances(float rasterX, const char* text) const;
    bool AskedBefore(const std::string& line);
    bool Keep(const std::string& text, KeptLine* line);
    int FreePlace() const;
    void Upload(int place, const KeptLine& line, const char* text) const;
    Quad LineQuadAt(float rasterX, float rasterY, const KeptLine& line) const;

    bool m_tried = false;
    bool m_ready = false;
    unsigned m_texture = 0;
    Glyph m_glyphs[256];
    std::vector<uint8_t> m_sheet; // the glyph grid as read back: non-zero where set
    bool m_wholeAdvances = false; // every advance a whole number of pixels
    std::unordered_map<std::string, KeptLine> m_kept;
    std::vector<const std::string*> m_placeOwners; // the kept line in each place, or null
    std::array<size_t, 64> m_askedOnce{}; // hashes of lines asked for and not kept, the oldest replaced
    size_t m_nextAsked = 0;
    std::string m_asked; // the line asked for now
    uint64_t m_batch = 1;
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
