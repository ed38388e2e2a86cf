// Text: UTF-8 decoding (Turkish letters, damaged bytes), the layout of a
// label (wrapping at spaces, alignment, every Turkish letter has a glyph),
// and the game's own cut fonts drawing every baked letter as the full ones do.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "desktop/render_fixture.h"
#include "platform/gl/gl_font.h"

namespace {

using namespace simit;

// Each case is decoded from its first byte to its last, and damaged bytes come out as U+FFFD
// without swallowing the valid letter after them.
TEST(DesktopText, Utf8Decoding) {
    struct Case { std::string text; std::vector<std::uint32_t> codepoints; };
    // The bytes C4 9F carry the bits 00100 and 011111, which join to 0x11F, the first letter of
    // the second case. Literals such as "\xC4" "a" are split because a hex escape takes in every
    // hex digit that follows, and 'a' and 'b' are hex digits.
    const Case cases[] = {
        {"a", {'a'}},
        {"ğüşıöç", {0x11F, 0xFC, 0x15F, 0x131, 0xF6, 0xE7}},
        {"ĞÜŞİÖÇ", {0x11E, 0xDC, 0x15E, 0x130, 0xD6, 0xC7}},
        {"₺€", {0x20BA, 0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC4", {0xFFFD}},                 // cut short at the end
        {"\xC4" "a", {0xFFFD, 'a'}},         // continuation byte missing
        {"\xFF" "b", {0xFFFD, 'b'}},         // never a lead byte
        {"\xE2\x82", {0xFFFD}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> got;
        std::size_t i = 0;
        while (i < c.text.size()) got.push_back(nextCodepoint(c.text, i));
        EXPECT_EQ(got, c.codepoints) << c.text;
    }
}

// The baked assets carry the two faces cut to the letters the renderer bakes:
// each letter must come out of the cut face exactly as out of the full one.
TEST(DesktopText, TheCutFontsDrawEveryBakedLetterAsTheFullOnes) {
    const std::string fonts = SIMIT_BINARY_DIR "/assets/Fonts/";
    const std::string full = "/usr/share/fonts/truetype/dejavu/";
    for (const auto& [cut, original] : {std::pair{"DejaVuSans-Game.ttf", "DejaVuSans.ttf"},
                                        std::pair{"DejaVuSans-Bold-Game.ttf", "DejaVuSans-Bold.ttf"}}) {
        const BakedFont a = bakeFont({fonts + cut});
        const BakedFont b = bakeFont({full + original});
        ASSERT_FALSE(a.empty()) << cut << " is missing from the baked assets";
        ASSERT_FALSE(b.empty()) << original;
        ASSERT_EQ(a.codepoints, bakedCodepoints());
        // The loop below reads both lists with one index, so a difference in length has to stop
        // the test here.
        ASSERT_EQ(a.glyphs.size(), b.glyphs.size());
        for (std::size_t i = 0; i < a.glyphs.size(); ++i) {
            const auto& x = a.glyphs[i];
            const auto& y = b.glyphs[i];
            // Box size, advance and vertical offset are compared, not x0 or y0 themselves, since
            // those are places in each font's own atlas.
            EXPECT_TRUE(x.x1 - x.x0 == y.x1 - y.x0 && x.y1 - x.y0 == y.y1 - y.y0 && x.xadvance == y.xadvance &&
                        x.yoff == y.yoff)
                << cut << " draws U+" << std::hex << a.codepoints[i] << " unlike " << original;
        }
    }
}

// Gives each layout test a loaded font. A skip or a failed load in SetUp keeps the test body from
// running.
class FontLayout : public ::testing::Test {
protected:
    void SetUp() override {
        if (!r.window) GTEST_SKIP() << "no offscreen OpenGL context";
        ASSERT_TRUE(font.load({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}));
    }
    // Declared before the font, so the context is created first and outlives it.
    OffscreenRender r{64, 64};
    GlFont font;
};

TEST_F(FontLayout, WrapsAtSpacesAndAligns) {
    std::vector<GlyphQuad> q;
    const Rect wide{0, 0, 1000, 100};
    font.layout("Çay İçelim", 20, wide, TextAlign::Left, true, q);
    EXPECT_EQ(q.size(), 9u) << "one quad per visible letter, the space has none";
    // y grows upward here, so the largest y1 is the top of the text; the middle of a rectangle 100
    // high is 50.
    const float top = std::max_element(q.begin(), q.end(), [](auto& a, auto& b) { return a.y1 < b.y1; })->y1;
    const float bottom = std::min_element(q.begin(), q.end(), [](auto& a, auto& b) { return a.y0 < b.y0; })->y0;
    EXPECT_NEAR((top + bottom) / 2, 50, 6) << "centred vertically";
    EXPECT_NEAR(q.front().x0, 0, 3) << "left aligned";

    q.clear();
    font.layout("Çay İçelim", 20, wide, TextAlign::Right, true, q);
    EXPECT_NEAR(q.back().x1, 1000, 3) << "right aligned";

    q.clear();
    const float word = font.measure("bbbb", 20);
    // A width of one and a half words holds one word but not two, so each of the three words needs
    // its own line.
    font.layout("aaaa bbbb cccc", 20, {0, 0, word * 1.5f, 100}, TextAlign::Center, true, q);
    std::set<float> ys;
    // Tops are grouped in steps of 5 units, so small differences can fall together: 59 and 61 both
    // give 12.
    for (const auto& g : q) ys.insert(std::round(g.y1 / 5));
    EXPECT_GE(ys.size(), 3u) << "three lines";

    q.clear();
    font.layout("aaaa bbbb cccc", 20, {0, 0, word * 1.5f, 100}, TextAlign::Center, false, q);
    ys.clear();
    for (const auto& g : q) ys.insert(std::round(g.y1 / 5));
    EXPECT_EQ(ys.size(), 1u) << "no wrapping asked: one line";
}

TEST_F(FontLayout, EveryTurkishLetterHasItsOwnGlyph) {
    std::vector<GlyphQuad> q, unknown;
    // The quad of "?" is the reference: a letter whose quad starts at the same u0 in the atlas
    // counts as missing.
    font.layout("?", 20, {0, 0, 100, 100}, TextAlign::Left, false, unknown);
    ASSERT_EQ(unknown.size(), 1u);
    for (const char* letter : {"ğ", "ü", "ş", "ı", "ö", "ç", "Ğ", "Ü", "Ş", "İ", "Ö", "Ç", "ə", "Ə"}) {
        q.clear();
        font.layout(letter, 20, {0, 0, 100, 100}, TextAlign::Left, false, q);
        ASSERT_EQ(q.size(), 1u) << letter;
        EXPECT_NE(q[0].u0, unknown[0].u0) << letter << " is drawn as '?'";
    }
}

}  // namespace
