// A TrueType font baked once into a single-channel atlas (stb_truetype) and
// laid out into textured quads: UTF-8 text with the Turkish letters (ASCII,
// Latin-1 and the letters of the catalogue's languages beyond it are baked), sizes in canvas units, left/centre/right
// alignment, word wrapping inside a rectangle, centred vertically. A letter
// the atlas lacks is drawn as '?'; bytes that are not UTF-8 are drawn as '?'.
// A font file that cannot be read or parsed leaves the font empty (it lays
// out nothing) after an error line. GlFont: main thread, with the GL context
// current; bakeFont: any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gl/gl_objects.h"
#include "platform/ui.h"

namespace simit {

// A font rasterised into its atlas on the CPU: made on any thread (start-up
// bakes the fonts beside the window's creation), then handed to GlFont::upload.
struct BakedFont {
    struct Glyph {
        std::uint16_t x0, y0, x1, y1;
        float xoff, yoff, xoff2, yoff2, xadvance;
    };
    std::vector<std::uint32_t> codepoints;  // ascending; glyphs[i] draws codepoints[i]
    std::vector<Glyph> glyphs;
    std::vector<std::uint8_t> atlas;    // one byte per pixel
    int atlasWidth = 0, atlasHeight = 0;
    float bakePixels = 0;
    float ascent = 0, descent = 0, lineGap = 0;  // baked pixels
    bool empty() const { return glyphs.empty(); }
};

// The letters every font is baked with, ascending.
const std::vector<std::uint32_t>& bakedCodepoints();

// Reads the first readable file of `candidates` and bakes it; empty (with an error line) when none serves.
BakedFont bakeFont(const std::vector<std::string>& candidates);

struct GlyphQuad {
    float x0, y0, x1, y1;  // canvas units, y up
    float u0, v0, u1, v1;  // atlas coordinates, v down
};

class GlFont {
public:
    // Bakes the first readable file of `candidates` and uploads it.
    bool load(const std::vector<std::string>& candidates) { return upload(bakeFont(candidates)); }
    bool upload(BakedFont baked);
    bool empty() const { return !texture_; }
    GLuint texture() const { return texture_.get(); }

    // Appends the quads of `text` laid out in `rect`; `out` is reused by the caller.
    void layout(std::string_view text, float size, const Rect& rect, TextAlign align, bool wrap,
                std::vector<GlyphQuad>& out);
    // Width of one line of text at that size (no wrapping).
    float measure(std::string_view text, float size);

private:
    using Glyph = BakedFont::Glyph;
    const Glyph* glyph(std::uint32_t cp) const;
    void decode(std::string_view text);

    BakedFont font_;  // without its atlas once uploaded
    gl::TextureObject texture_;
    // Scratch kept between calls so that drawing text allocates nothing per frame.
    std::vector<std::uint32_t> codepoints_;
    struct Line { std::size_t begin, end; float width; };
    std::vector<Line> lines_;
};

// Decodes one UTF-8 sequence at text[i], advancing i; U+FFFD for bad bytes.
std::uint32_t nextCodepoint(std::string_view text, std::size_t& i);

}  // namespace simit
