/*
 * Turns UTF-8 text into textured quads cut from a glyph atlas that is baked once on the CPU.
 * bakeFont takes the first candidate file that has bytes and packs the fixed code point list into
 * a one-byte-per-pixel image; upload moves that result into the GlFont and its pixels into a GL
 * texture. From then on measure and layout decode text into the shared codepoints_ scratch and
 * scale the baked metrics by size / bakePixels. The lookup between them depends on the code points
 * being ascending and sharing their index with the glyphs.
 */
#include "platform/gl/gl_font.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/log.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace simit {

// Needs i < s.size(), as the lead byte is read unchecked. Each return has moved i on by at least
// one, which is what ends the loop in decode.
std::uint32_t nextCodepoint(std::string_view s, std::size_t& i) {
    const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t c = b(i);
    int extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) { ++i; return c; }
    // The lead byte gives the count of continuation bytes and the top bits. For C4 9E, cp starts
    // as 4 and becomes (4 << 6) | 0x1E = 0x11E, the letter Ğ.
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
    else { ++i; return 0xFFFD; }
    // i + extra is the index of the last byte needed; if it lies past the end, all that remains
    // becomes a single U+FFFD.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {  // cut short
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const std::uint8_t n = b(i + static_cast<std::size_t>(k));
        // i stops on the offending byte, not after it, so that byte is decoded afresh: E2 41 42
        // gives U+FFFD, 'A', 'B'.
        if ((n & 0xC0) != 0x80) { i += static_cast<std::size_t>(k); return 0xFFFD; }
        cp = (cp << 6) | (n & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

const std::vector<std::uint32_t>& bakedCodepoints() {
    // ASCII and Latin-1, then what Turkish, Azerbaijani, French and Italian add
    // (Ğ ğ İ ı Œ œ Ş ş Ə ə), typographic punctuation, the euro and lira signs.
    // Only these: every glyph costs start-up time. The shipped fonts are cut to
    // this list (tools/bake-assets/CMakeLists.txt).
    static const std::vector<std::uint32_t> list = [] {
        // Append in ascending order only: GlFont::glyph finds its entry by binary search.
        std::vector<std::uint32_t> c;
        for (std::uint32_t u = 32; u < 127; ++u) c.push_back(u);
        for (std::uint32_t u = 160; u < 256; ++u) c.push_back(u);
        for (std::uint32_t u : {0x11Eu, 0x11Fu, 0x130u, 0x131u, 0x152u, 0x153u, 0x15Eu, 0x15Fu, 0x18Fu, 0x259u})
            c.push_back(u);
        for (std::uint32_t u = 0x2013; u <= 0x2026; ++u) c.push_back(u);
        c.push_back(0x20AC);
        c.push_back(0x20BA);
        return c;
    }();
    return list;
}

BakedFont bakeFont(const std::vector<std::string>& candidates) {
    BakedFont f;
    std::vector<unsigned char> ttf;
    std::string used;
    // A missing, unreadable or empty candidate just moves the search on.
    for (const auto& path : candidates) {
        if (!files::exists(path)) continue;
        Result<std::vector<std::uint8_t>> read = files::readFile(path);
        if (read && !read->empty()) {
            ttf = std::move(*read);
            used = path;
            break;
        }
    }
    if (ttf.empty()) {
        log::error("renderer: no font file found (tried {} places); labels stay empty", candidates.size());
        return f;
    }
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        log::error("renderer: font {} cannot be read; labels stay empty", used);
        return f;
    }
    f.bakePixels = 48;
    f.codepoints = bakedCodepoints();
    const std::size_t total = f.codepoints.size();
    // The range keeps raw pointers into wanted and packed, so neither may be resized or destroyed
    // before packing ends.
    std::vector<int> wanted(f.codepoints.begin(), f.codepoints.end());
    std::vector<stbtt_packedchar> packed(total);
    std::vector<stbtt_pack_range> ranges(1);
    ranges[0] = {};
    ranges[0].font_size = f.bakePixels;
    ranges[0].array_of_unicode_codepoints = wanted.data();
    ranges[0].num_chars = static_cast<int>(total);
    ranges[0].chardata_for_range = packed.data();
    f.atlasWidth = 1024;
    f.atlasHeight = 256;
    // Tries heights 256, 512 and so on up to 4096 until every glyph fits. The atlas is cleared and
    // packed from the start each time, since its size has changed.
    for (;;) {
        f.atlas.assign(static_cast<std::size_t>(f.atlasWidth) * static_cast<std::size_t>(f.atlasHeight), 0);
        stbtt_pack_context pc{};
        stbtt_PackBegin(&pc, f.atlas.data(), f.atlasWidth, f.atlasHeight, 0, 2, nullptr);
        const int ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pc);
        if (ok || f.atlasHeight >= 4096) break;
        f.atlasHeight *= 2;
    }
    f.glyphs.resize(total);
    for (std::size_t k = 0; k < total; ++k) {
        const auto& p = packed[k];
        f.glyphs[k] = {p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xoff2, p.yoff2, p.xadvance};
    }
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&info, &a, &d, &g);
    // The same pixel height as the packing used, so these line metrics match the glyph offsets.
    // stb_truetype gives descent as negative for depths below the baseline.
    const float scale = stbtt_ScaleForPixelHeight(&info, f.bakePixels);
    f.ascent = static_cast<float>(a) * scale;
    f.descent = static_cast<float>(d) * scale;
    f.lineGap = static_cast<float>(g) * scale;
    return f;
}

bool GlFont::upload(BakedFont baked) {
    // Refused before anything is touched: a font uploaded earlier stays usable.
    if (baked.empty()) return false;
    font_ = std::move(baked);
    texture_ = gl::makeTexture();
    // Two halvings: as many as the 2-pixel padding between letters holds.
    gl::uploadMipmapped(texture_.get(), 1, font_.atlasWidth, font_.atlasHeight, font_.atlas.data(), 2);
    // These calls act on the texture that uploadMipmapped has left bound.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Only the pixels go; atlasWidth and atlasHeight stay, as layout divides by them.
    font_.atlas = {};  // the GPU holds it now
    codepoints_.reserve(256);
    lines_.reserve(16);
    return true;
}

const GlFont::Glyph* GlFont::glyph(std::uint32_t cp) const {
    const auto& cps = font_.codepoints;
    if (auto it = std::lower_bound(cps.begin(), cps.end(), cp); it != cps.end() && *it == cp)
        return &font_.glyphs[static_cast<std::size_t>(it - cps.begin())];
    // Falls back to '?' once; if that is lacking too, the null result ends the recursion and
    // callers skip the letter.
    return cp == '?' ? nullptr : glyph('?');
}

void GlFont::decode(std::string_view text) {
    codepoints_.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        std::uint32_t cp = nextCodepoint(text, i);
        // Dropping '\r' makes a CRLF pair a single line break.
        if (cp == '\r') continue;
        if (cp == '\t') cp = ' ';
        codepoints_.push_back(cp);
    }
}

// Expects a single line: '\n' is not in the baked list, so here it would be counted as wide as
// '?'.
float GlFont::measure(std::string_view text, float size) {
    if (empty()) return 0;
    decode(text);
    const float s = size / font_.bakePixels;
    float w = 0;
    for (auto cp : codepoints_)
        if (const Glyph* g = glyph(cp)) w += g->xadvance * s;
    return w;
}

void GlFont::layout(std::string_view text, float size, const Rect& rect, TextAlign align, bool wrap,
                    std::vector<GlyphQuad>& out) {
    if (empty() || text.empty() || size <= 0) return;
    decode(text);
    const float s = size / font_.bakePixels;
    const auto advance = [&](std::uint32_t cp) {
        const Glyph* g = glyph(cp);
        return g ? g->xadvance * s : 0.0f;
    };
    // Greedy line breaking at spaces; a word longer than the line stays whole.
    lines_.clear();
    std::size_t begin = 0, lastSpace = SIZE_MAX;
    float x = 0, widthAtSpace = 0;
    for (std::size_t k = 0; k < codepoints_.size(); ++k) {
        const std::uint32_t cp = codepoints_[k];
        if (cp == '\n') {
            // Lines are half-open ranges, and the newline belongs to neither side. An empty line
            // is kept and takes its full height.
            lines_.push_back({begin, k, x});
            begin = k + 1;
            x = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (cp == ' ') {
            lastSpace = k;
            // The width before the space is added, so a line broken here ends without it.
            widthAtSpace = x;
        }
        x += advance(cp);
        // Spaces may overhang the edge without forcing a break, and a space at the line's start is
        // no break point, as it would leave an empty line. With every advance 10 and a width of
        // 50, "abc defg" passes the edge at 'e': the line "abc" is stored with width 30, and x
        // restarts at 20 for "de".
        if (wrap && x > rect.width && lastSpace != SIZE_MAX && lastSpace > begin && cp != ' ') {
            lines_.push_back({begin, lastSpace, widthAtSpace});
            begin = lastSpace + 1;
            lastSpace = SIZE_MAX;
            x = 0;
            for (std::size_t j = begin; j <= k; ++j) x += advance(codepoints_[j]);
        }
    }
    lines_.push_back({begin, codepoints_.size(), x});

    const float lineHeight = (font_.ascent - font_.descent + font_.lineGap) * s;
    // n lines have n - 1 gaps between them, so the last one is taken back.
    const float textHeight = lineHeight * static_cast<float>(lines_.size()) - font_.lineGap * s;
    // With y up, the block's top is half its height above the centre, and the first baseline lies
    // one ascent below that. For a box from 0 to 100, ascent 20, descent -5 and no gap, the top is
    // 62.5 and the baseline 42.5.
    float baseline = rect.y + rect.height / 2 + textHeight / 2 - font_.ascent * s;
    const float iw = 1.0f / static_cast<float>(font_.atlasWidth);
    const float ih = 1.0f / static_cast<float>(font_.atlasHeight);
    for (const Line& line : lines_) {
        float w = line.width;
        // Trailing spaces do not count for the alignment.
        for (std::size_t j = line.end; j > line.begin && codepoints_[j - 1] == ' '; --j) w -= advance(' ');
        float pen = rect.x;
        if (align == TextAlign::Center) pen = rect.x + (rect.width - w) / 2;
        else if (align == TextAlign::Right) pen = rect.x + rect.width - w;
        for (std::size_t j = line.begin; j < line.end; ++j) {
            const Glyph* g = glyph(codepoints_[j]);
            if (!g) continue;
            // A glyph without area, such as the space, gives no quad but still moves the pen.
            if (g->x1 > g->x0) {
                // Baked offsets run downward from the baseline, hence the subtraction: with
                // baseline 100, scale 1, yoff -30 and yoff2 2, the quad spans y 98 to 130.
                out.push_back({pen + g->xoff * s, baseline - g->yoff2 * s, pen + g->xoff2 * s, baseline - g->yoff * s,
                               static_cast<float>(g->x0) * iw, static_cast<float>(g->y0) * ih,
                               static_cast<float>(g->x1) * iw, static_cast<float>(g->y1) * ih});
            }
            pen += g->xadvance * s;
        }
        baseline -= lineHeight;
    }
}

}  // namespace simit
