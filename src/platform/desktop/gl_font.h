// A TrueType font baked once into a single-channel atlas (stb_truetype) and
// laid out into textured quads: UTF-8 text with the Turkish letters (Latin-1
// and Latin Extended-A are baked), sizes in canvas units, left/centre/right
// alignment, word wrapping inside a rectangle, centred vertically. A letter
// the atlas lacks is drawn as '?'; bytes that are not UTF-8 are drawn as '?'.
// A font file that cannot be read or parsed leaves the font empty (it lays
// out nothing) after an error line. Main thread, with the GL context current.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/gl_objects.h"
#include "platform/ui.h"

namespace simit {

struct GlyphQuad {
    float x0, y0, x1, y1;  // canvas units, y up
    float u0, v0, u1, v1;  // atlas coordinates, v down
};

class GlFont {
public:
    // Loads the first readable file of `candidates`.
    bool load(const std::vector<std::string>& candidates);
    bool empty() const { return !texture_; }
    GLuint texture() const { return texture_.get(); }

    // Appends the quads of `text` laid out in `rect`; `out` is reused by the caller.
    void layout(std::string_view text, float size, const Rect& rect, TextAlign align, bool wrap,
                std::vector<GlyphQuad>& out);
    // Width of one line of text at that size (no wrapping).
    float measure(std::string_view text, float size);

private:
    struct Glyph {
        std::uint16_t x0, y0, x1, y1;
        float xoff, yoff, xoff2, yoff2, xadvance;
    };
    const Glyph* glyph(std::uint32_t cp) const;
    void decode(std::string_view text);

    std::vector<std::uint32_t> firsts_;   // first code point of each baked range
    std::vector<std::uint32_t> counts_;
    std::vector<std::size_t> offsets_;    // index of each range's first glyph
    std::vector<Glyph> glyphs_;
    float bakePixels_ = 64;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // baked pixels
    int atlasWidth_ = 0, atlasHeight_ = 0;
    gl::TextureObject texture_;
    // Scratch kept between calls so that drawing text allocates nothing per frame.
    std::vector<std::uint32_t> codepoints_;
    struct Line { std::size_t begin, end; float width; };
    std::vector<Line> lines_;
};

// Decodes one UTF-8 sequence at text[i], advancing i; U+FFFD for bad bytes.
std::uint32_t nextCodepoint(std::string_view text, std::size_t& i);

}  // namespace simit
